#pragma once
// A scrolling list of cells supplied by a data source. Only the cells that
// overlap the view exist in the container; a cell that scrolls out is taken
// off, told to the delegate (tableCellWillRecycle) and kept in a reuse
// queue, where the data source picks it up again with dequeueCell().
//
// Cells lie in one row (horizontal) or one column (vertical). A vertical
// list fills from the top by default: cell 0 at the top, the view opening on
// it. The table places every cell it gets: anchor bottom-left, at the
// cell's slot in the container.
//
// A finger that lands on a cell and that no widget inside the cell takes
// highlights the cell; lifting it without scrolling touches the cell.

#include "engine/ui/ScrollView.h"

#include <sys/types.h>

#include <vector>

namespace qe {

class TableView;

// One row of the list; its index is set by the table (INVALID while queued).
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Called when the cell goes into the reuse queue.
    virtual void reset() { _idx = INVALID_INDEX; }

protected:
    TableViewCell() = default;

    ssize_t _idx = INVALID_INDEX;
};

// Supplies the cells; borrowed by the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // The size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    // A cell for `idx`: a dequeued one when available, else a new one. Null skips the row.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

// Told about touches on cells and recycled cells; borrowed by the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A finger was lifted on the cell without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    // A finger landed on the cell; unhighlight follows when it is lifted,
    // turns into a scroll or is cancelled.
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    // The cell scrolled out (or the data is reloaded); it still has its index.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // A vertical table; call reloadData() once the data source is ready.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    [[nodiscard]] bool initWithViewSize(const Size& viewSize, TableViewDataSource* dataSource);

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    // HORIZONTAL lays the cells in a row; anything else in a column.
    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for everything. The first load opens the
    // view at cell 0; later loads keep the offset, within the new range.
    void reloadData();
    // Replaces the cell at `idx` with a fresh one from the data source, if it is in view.
    void updateCellAtIndex(ssize_t idx);
    // The live cell at `idx`, or null when it is not in view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A queued cell to fill again (null when none); the data source calls it.
    TableViewCell* dequeueCell();

    // Where cell `idx` sits in the container (its bottom-left corner).
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The cell index under a point in container space, or INVALID_INDEX.
    ssize_t indexFromOffset(const Vec2& containerPoint) const;
    // Live cells, in index order, and the reuse queue's length.
    const Vector<TableViewCell*>& getCellsInUse() const { return _cellsUsed; }
    size_t getQueuedCellCount() const { return _cellsFreed.size(); }

protected:
    TableView() = default;

    void onScrolled() override;
    void onTapBegan(Touch* touch) override;
    void onTapCancelled(Touch* touch) override;
    void onTapEnded(Touch* touch) override;

    bool isHorizontal() const { return _direction == Direction::HORIZONTAL; }
    // Slot edges along the list axis: cell i spans [_positions[i], _positions[i + 1]).
    void updateCellPositions();
    void updateContentSize();
    // Along the list axis from its start (left, or the top for TOP_DOWN).
    float axisOffsetOf(const Vec2& containerPoint) const;
    // The cells overlapping the view; false when none.
    bool visibleRange(ssize_t& first, ssize_t& last) const;
    void layoutVisibleCells();
    void recycleCell(TableViewCell* cell);
    void placeCell(TableViewCell* cell, ssize_t idx);
    void fetchCell(ssize_t idx);
    void endHighlight();

    TableViewDataSource* _dataSource = nullptr;  // not owned
    TableViewDelegate* _tableDelegate = nullptr; // not owned
    VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
    std::vector<float> _positions;
    Vector<TableViewCell*> _cellsUsed;   // in the container, sorted by index
    Vector<TableViewCell*> _cellsFreed;  // off the container
    bool _loaded = false;
    RefPtr<TableViewCell> _touchedCell;
};

} // namespace qe
