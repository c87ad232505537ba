/*
 * Keeps a scrolling list filled with just the cells that overlap the view. reloadData() turns the
 * data source's sizes into running slot edges in _positions, and the geometry methods derive cell
 * positions, hit tests and the visible range from that array. onScrolled() then recycles cells
 * that left the range and fetches those that entered it. The tap handlers highlight and report the
 * cell under the finger. Cells are laid out only once a reloadData() has set _loaded.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace qe {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    return createWith(cell, cell->init());
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    return createWith(table, table->initWithViewSize(viewSize, dataSource));
}

bool TableView::initWithViewSize(const Size& viewSize, TableViewDataSource* dataSource) {
    if (!ScrollView::initWithViewSize(viewSize, nullptr)) return false;
    _dataSource = dataSource;
    _direction = Direction::VERTICAL;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setDirection(Direction direction) {
    if (direction == _direction) return;
    ScrollView::setDirection(direction);
    if (!_loaded) return;
    // With _loaded cleared, reloadData() opens at cell 0 again instead of clamping an offset
    // measured along the other axis.
    _loaded = false;
    reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    if (!_loaded) return;
    _loaded = false;
    reloadData();
}

// --- Loading ----------------------------------------------------------------

void TableView::reloadData() {
    endHighlight();
    // Loops over a copy, because recycleCell() erases from _cellsUsed.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) recycleCell(cell);
    updateCellPositions();
    updateContentSize();

    Vec2 offset = clampOffset(getContentOffset());
    // Opens on cell 0. For TOP_DOWN that is the lowest offset: 500 of content in a view of 200 at
    // offset -300 makes visibleRange() compute b = 200 and a = 0.
    if (!_loaded)
        offset = isHorizontal() || _fillOrder == VerticalFillOrder::BOTTOM_UP ? maxContainerOffset()
                                                                             : minContainerOffset();
    // Must be set before onScrolled(), since layoutVisibleCells() returns early while it is false.
    _loaded = true;
    stopMotion();
    _container->setPosition(offset);
    onScrolled();
}

// Stores one edge more than there are cells: heights 50, 30 and 20 give 0, 50, 80, 100. A missing
// data source or a count of zero or less leaves the single edge 0, so back() still yields a total.
void TableView::updateCellPositions() {
    ssize_t count = _dataSource ? std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    _positions.assign(static_cast<size_t>(count) + 1, 0.f);
    for (ssize_t i = 0; i < count; ++i) {
        Size size = _dataSource->tableCellSizeForIndex(this, i);
        _positions[static_cast<size_t>(i) + 1] =
            _positions[static_cast<size_t>(i)] + (isHorizontal() ? size.width : size.height);
    }
}

void TableView::updateContentSize() {
    float total = _positions.back();
    Size view = getViewSize();
    _container->setContentSize(isHorizontal() ? Size(total, view.height) : Size(view.width, total));
}

// --- Geometry -----------------------------------------------------------------

float TableView::axisOffsetOf(const Vec2& containerPoint) const {
    if (isHorizontal()) return containerPoint.x;
    if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return containerPoint.y;
    // Container y grows upwards while a TOP_DOWN list is measured from the top, so the axis is
    // flipped: with a total of 100, y = 90 lies 10 into the list.
    return _positions.back() - containerPoint.y;
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || static_cast<size_t>(idx) + 1 >= _positions.size()) return Vec2::ZERO;
    size_t i = static_cast<size_t>(idx);
    if (isHorizontal()) return Vec2(_positions[i], 0.f);
    if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0.f, _positions[i]);
    // A cell's bottom edge is its far edge when counting from the top. With edges 0, 50, 80, 100,
    // cell 1 sits at y = 100 - 80 = 20.
    return Vec2(0.f, _positions.back() - _positions[i + 1]);
}

ssize_t TableView::indexFromOffset(const Vec2& containerPoint) const {
    float along = axisOffsetOf(containerPoint);
    if (_positions.size() < 2 || along < 0.f || along >= _positions.back()) return TableViewCell::INVALID_INDEX;
    // Finds the first edge beyond the point; the cell starts one edge earlier. With edges 0, 50,
    // 80, a point at exactly 50 finds index 2 and so belongs to cell 1.
    auto it = std::upper_bound(_positions.begin(), _positions.end(), along);
    return static_cast<ssize_t>(it - _positions.begin()) - 1;
}

bool TableView::visibleRange(ssize_t& first, ssize_t& last) const {
    if (_positions.size() < 2) return false;
    Size view = getViewSize();
    Vec2 offset = getContentOffset();
    // The visible stretch [a, b) along the list axis.
    float a = 0.f, b = 0.f;
    if (isHorizontal()) {
        // The container moves left as the list scrolls forward, so the negated offset is the
        // distance scrolled.
        a = -offset.x;
        b = a + view.width;
    } else if (_fillOrder == VerticalFillOrder::BOTTOM_UP) {
        a = -offset.y;
        b = a + view.height;
    } else {
        b = _positions.back() + offset.y;
        a = b - view.height;
    }
    // The first cell ending after a, the last one starting before b.
    auto firstEnd = std::upper_bound(_positions.begin() + 1, _positions.end(), a);
    // With edges 0, 50, 80, 100 and a view of [50, 90), the first search gives cell 1, since cell
    // 0 ends exactly at 50, and this one gives cell 2.
    auto lastStart = std::lower_bound(_positions.begin(), _positions.end() - 1, b);
    first = static_cast<ssize_t>(firstEnd - (_positions.begin() + 1));
    last = static_cast<ssize_t>(lastStart - _positions.begin()) - 1;
    // A view pulled completely past either end of the list leaves first greater than last, which
    // means no cells.
    return first <= last;
}

// --- Cells ----------------------------------------------------------------------

void TableView::onScrolled() {
    // Runs first, so that the base class handles the scroll with the cells already matching the
    // new offset.
    layoutVisibleCells();
    ScrollView::onScrolled();
}

void TableView::layoutVisibleCells() {
    if (!_dataSource || !_loaded) return;
    ssize_t first = 0, last = -1;
    bool any = visibleRange(first, last);
    // Leaving cells are recycled before new ones are fetched, so the data source can dequeue them
    // for the rows coming in. The copy is needed because recycleCell() changes _cellsUsed.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used)
        if (!any || cell->getIdx() < first || cell->getIdx() > last) recycleCell(cell);
    if (!any) return;
    // Cells still in range stay untouched. A row whose data source returned null has no live cell,
    // so it is asked for again on the next layout.
    for (ssize_t i = first; i <= last; ++i)
        if (!cellAtIndex(i)) fetchCell(i);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    // Erasing drops the queue's reference; the autoreleased one keeps the cell alive until the
    // caller has taken it.
    cell->retain();
    cell->autorelease();
    _cellsFreed.erase(0);
    return cell;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    ssize_t first = 0, last = -1;
    // A row out of view needs no work here: it is fetched when it scrolls in.
    if (!_loaded || !visibleRange(first, last) || idx < first || idx > last) return;
    if (TableViewCell* cell = cellAtIndex(idx)) recycleCell(cell);
    fetchCell(idx);
}

// Moves a live cell to the reuse queue. The highlight ends and the delegate is told before
// reset(), because both callbacks may still read the cell's index.
void TableView::recycleCell(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    if (_touchedCell.get() == cell) endHighlight();
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    _cellsUsed.eraseObject(cell);
    _cellsFreed.pushBack(cell);
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::fetchCell(ssize_t idx) {
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    // A cell handed back without dequeueCell() or still live elsewhere moves here.
    _cellsFreed.eraseObject(cell);
    // Must precede placeCell(): changing the index of a cell still in _cellsUsed would break the
    // order that the search below relies on.
    _cellsUsed.eraseObject(cell);
    placeCell(cell, idx);
    if (cell->getParent() != _container) {
        if (cell->getParent()) cell->removeFromParent();
        _container->addChild(cell);
    }
    auto at = std::lower_bound(_cellsUsed.begin(), _cellsUsed.end(), idx,
                               [](const TableViewCell* c, ssize_t i) { return c->getIdx() < i; });
    _cellsUsed.insert(static_cast<size_t>(at - _cellsUsed.begin()), cell);
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    cell->setIdx(idx);
    // Matches offsetFromIndex(), which returns the slot's bottom-left corner.
    cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    cell->setPosition(offsetFromIndex(idx));
}

// --- Taps -------------------------------------------------------------------------

void TableView::onTapBegan(Touch* touch) {
    endHighlight();
    // Converting into container space accounts for the current scroll offset.
    ssize_t idx = indexFromOffset(_container->convertToNodeSpace(touch->getLocation()));
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    _touchedCell = cell;
    if (_tableDelegate) _tableDelegate->tableCellHighlight(this, cell);
}

void TableView::onTapCancelled(Touch*) { endHighlight(); }

void TableView::onTapEnded(Touch* touch) {
    // Takes its own reference, because endHighlight() clears _touchedCell. The delegate therefore
    // hears unhighlight before the touch, and a finger lifted outside the view gives no touch.
    RefPtr<TableViewCell> cell = _touchedCell;
    endHighlight();
    if (cell && _tableDelegate && isPointInView(touch->getLocation()))
        _tableDelegate->tableCellTouched(this, cell.get());
}

void TableView::endHighlight() {
    RefPtr<TableViewCell> cell = _touchedCell;
    // Cleared before the delegate is called, so a nested endHighlight() finds nothing and
    // unhighlight is sent once.
    _touchedCell.reset();
    if (cell && _tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell.get());
}

} // namespace qe
