/*
 * Runs a table view inside a live scene and checks which rows have cells, where those cells lie
 * and which delegate calls they cause. One helper object is both data source and delegate: it
 * takes cells from the table's queue before making new ones, and logs what it is asked and told.
 * Each test adjusts that helper first and then calls reloadData, since the fixture attaches the
 * table without loading it. Scrolling is done by setting the offset or by simulated touches, after
 * which the live cells are compared with positions worked out independently from the row sizes.
 */
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qe;

namespace {

// Rows of 40 points (the first row `firstExtra` taller), counting how cells
// are made and recording the delegate's calls.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return Size(100.f, 40.f); }
    // Both the table and expectCellsMatchTheOffset take row heights from here, so a changed
    // firstExtra moves the layout and the expectation together. With firstExtra 15, row 0 is 55
    // high and the others stay at 40.
    Size tableCellSizeForIndex(TableView* table, ssize_t idx) override {
        Size size = cellSizeForTable(table);
        if (idx == 0) size.height += firstExtra;
        return size;
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        // The queue is tried first, so created grows only when no recycled cell is waiting; the
        // bound on created in the scrolling test depends on this order.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableViewCell::create();
            ++created;
        }
        // The size is set on reused cells too, because a cell that last served the taller row 0
        // would otherwise keep that height in its new row.
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }

    void tableCellTouched(TableView*, TableViewCell* cell) override { record("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { record("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { record("unhighlight", cell); }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { record("recycle", cell); }

    // Puts the row number straight after the event name, giving entries such as "touched2", so one
    // vector comparison checks events, rows and order at once.
    void record(const char* what, TableViewCell* cell) { log.push_back(what + std::to_string(cell->getIdx())); }

    ssize_t count = 100;
    float firstExtra = 0.f;
    int created = 0;
    int reused = 0;
    std::vector<ssize_t> asked;
    std::vector<std::string> log;
};

// A 100 x 200 table at (50, 20): world x 50..150, y 20..220; five rows show.
class TableViewTest : public qbtest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The table is given the address of a fixture member, which stays valid through TearDown
        // because the fixture object is destroyed only afterwards.
        table = TableView::create(&rows, Size(100.f, 200.f));
        table->setDelegate(&rows);
        table->setPosition(50.f, 20.f);
        scene->addChild(table);
    }

    // Keeps the order in which the table lists its cells, so comparing with an ascending list
    // checks the order as well as the membership.
    std::vector<ssize_t> liveIndexes() const {
        std::vector<ssize_t> idx;
        for (TableViewCell* cell : table->getCellsInUse()) idx.push_back(cell->getIdx());
        return idx;
    }
    // Every live cell is in the container at its slot, and the set is exactly the rows in view.
    void expectCellsMatchTheOffset() {
        // Reads sizes and offsets only and never requests a cell, so it leaves asked, created and
        // reused as the test had them.
        const Size view = table->getViewSize();
        const Vec2 offset = table->getContentOffset();
        std::vector<ssize_t> expected;
        for (ssize_t i = 0; i < rows.count; ++i) {
            float y = table->offsetFromIndex(i).y + offset.y;
            float h = rows.tableCellSizeForIndex(table, i).height;
            // Both comparisons are strict, so a row that merely touches an edge does not count. At
            // offset -3800 row 5 has its bottom at 3760 - 3800 = -40 and its top at 0, and is left
            // out.
            if (y < view.height && y + h > 0.f) expected.push_back(i);
        }
        EXPECT_EQ(liveIndexes(), expected);
        for (TableViewCell* cell : table->getCellsInUse()) {
            EXPECT_EQ(cell->getParent(), table->getContainer());
            EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(cell->getIdx()));
        }
    }
    // World point at the middle of row `idx` as it lies now.
    Vec2 middleOfRow(ssize_t idx) const {
        // The row must be in view, since cellAtIndex gives null for a row without a live cell.
        // Take the point after any scrolling, as it is not updated later.
        TableViewCell* cell = table->cellAtIndex(idx);
        const Size& size = cell->getContentSize();
        return cell->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    Rows rows;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, VerticalFillStartsWithTheFirstRowAtTheTop) {
    table->reloadData();
    EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0.f, 40.f)).y, 220.f);  // its top at the view's top
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->getBoundingBox().getMaxY(),
                    table->cellAtIndex(0)->getBoundingBox().getMinY());
    // 100 rows of 40 make 4000, so the offset that puts the top of the list at the top of the view
    // is 200 - 4000 = -3800.
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(100.f, 4000.f));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    expectCellsMatchTheOffset();
}

TEST_F(TableViewTest, ScrollingReusesABoundedSetOfCells) {
    table->reloadData();
    size_t mostLive = 0;
    // Starts at the top of the list and ends at -3800 + 292 * 13 = -4, where row 99 is in view.
    // The step of 13 does not divide the row height, so rows are met at many partly visible
    // positions.
    for (float y = -3800.f; y <= 0.f; y += 13.f) {
        table->setContentOffset(Vec2(0.f, y));
        mostLive = std::max(mostLive, table->getCellsInUse().size());
        expectCellsMatchTheOffset();
        // Stops at the first bad offset, so one fault does not repeat its messages for the rest of
        // nearly 300 positions.
        if (HasFailure()) return;
    }
    // Five full rows fill the view, and a sixth appears when both ends are cut: at -3787 row 0
    // spans 173 to 213 and row 5 spans -27 to 13.
    EXPECT_LE(mostLive, 6u);
    EXPECT_LE(rows.created, 7);
    // All 100 rows come into view and each needs a cell; with at most 7 created, at least 93
    // requests must have been met from the queue.
    EXPECT_GT(rows.reused, 90);
    EXPECT_EQ(table->cellAtIndex(99)->getIdx(), 99);
    // Every recycled cell sits in the queue, off the container.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), table->getCellsInUse().size());
    EXPECT_EQ(table->getCellsInUse().size() + table->getQueuedCellCount(), static_cast<size_t>(rows.created));
}

TEST_F(TableViewTest, DraggingUpRevealsLaterRows) {
    table->reloadData();
    down(Vec2(100.f, 40.f));
    for (float y : {50.f, 90.f, 140.f}) {
        step(1);
        move(Vec2(100.f, y));
    }
    step(5);  // held still, so no glide
    up(Vec2(100.f, 140.f));
    step(60);
    // The finger rose from 40 to 140, so the offset goes from -3800 to -3700. Row 1 then starts at
    // 3920 - 3700 = 220, above the view, while row 2 starts at 180.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -3700.f);
    EXPECT_EQ(liveIndexes().front(), 2);  // 100 points up: rows 0 and 1 are gone
    expectCellsMatchTheOffset();
    EXPECT_NE(std::find(rows.log.begin(), rows.log.end(), "recycle0"), rows.log.end());
}

TEST_F(TableViewTest, RowsOfDifferentSizesStack) {
    rows.firstExtra = 15.f;
    table->reloadData();
    // 55 for the first row plus 99 * 40 for the rest.
    EXPECT_EQ(table->getContainer()->getContentSize().height, 4015.f);
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getBoundingBox().size.height, 55.f);
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->getBoundingBox().getMaxY(),
                    table->cellAtIndex(0)->getBoundingBox().getMinY());
    expectCellsMatchTheOffset();
}

TEST_F(TableViewTest, HorizontalAndBottomUpLayouts) {
    table->setDirection(ScrollView::Direction::HORIZONTAL);
    rows.count = 3;
    table->reloadData();
    // 100-wide cells in a 100-wide view: only the first shows, at the left.
    EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2::ZERO);
    table->setContentOffset(Vec2(-150.f, 0.f));
    // At -150 cell 1 spans -50 to 50 and cell 2 spans 50 to 150, so both cut the 100-wide view,
    // while cell 0 ends at -50.
    EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{1, 2}));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(200.f, 0.f));

    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    rows.count = 10;
    // Direction, fill order and count are all changed before this call, which lays the rows out
    // anew: row 0 now lies at the bottom of the container and later rows above it.
    table->reloadData();
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2::ZERO);
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(0.f, 40.f));
    EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
}

TEST_F(TableViewTest, FewRowsSitAtTheTop) {
    rows.count = 2;
    table->reloadData();
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0.f, 40.f)).y, 220.f);
    // Two rows take 80 points down from the view's top at 220, which puts the bottom of row 1 at
    // 140.
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->convertToWorldSpace(Vec2::ZERO).y, 140.f);
    drag({{100.f, 100.f}, {100.f, 110.f}, {100.f, 160.f}});
    step(120);
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0.f, 40.f)).y, 220.f);  // bounced back
}

TEST_F(TableViewTest, TapTouchesTheCellDragOnlyHighlights) {
    table->reloadData();
    tap(middleOfRow(2));
    // The highlight is taken off before the touch is reported, so a delegate sees the cell in its
    // normal state when it acts on the tap.
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight2", "unhighlight2", "touched2"}));

    rows.log.clear();
    drag({middleOfRow(3), middleOfRow(3) + Vec2(0.f, 20.f)});
    EXPECT_EQ(rows.log, (std::vector<std::string>{"highlight3", "unhighlight3"}));
}

TEST_F(TableViewTest, ButtonInACellTakesTheTapFromTheCell) {
    table->reloadData();
    int bought = 0;
    MenuItem* buy = MenuItem::create([&bought](Ref*) { ++bought; });
    buy->setContentSize(Size(30.f, 30.f));
    buy->setPosition(80.f, 20.f);
    table->cellAtIndex(1)->addChild(Menu::create(buy, nullptr));
    tap(buy->convertToWorldSpace(Vec2(15.f, 15.f)));
    EXPECT_EQ(bought, 1);
    // The cell must not even be highlighted, so the button has to claim the finger before the
    // table reacts to it.
    EXPECT_TRUE(rows.log.empty());
    tap(middleOfRow(1) - Vec2(30.f, 0.f));  // the same row, beside the button
    EXPECT_EQ(rows.log.back(), "touched1");
}

TEST_F(TableViewTest, UpdateAndReloadAskTheDataSourceAgain) {
    table->reloadData();
    TableViewCell* before = table->cellAtIndex(3);
    rows.asked.clear();
    table->updateCellAtIndex(3);
    table->updateCellAtIndex(50);  // not in view: nothing
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{3}));
    EXPECT_EQ(table->cellAtIndex(3)->getIdx(), 3);
    // The queue was empty after the first fill, so the cell dequeued for row 3 can only be the one
    // just recycled.
    EXPECT_EQ(table->cellAtIndex(3), before);  // the recycled cell came back
    expectCellsMatchTheOffset();

    table->setContentOffset(Vec2(0.f, -3000.f));
    EXPECT_EQ(liveIndexes().front(), 20);
    // Counted before the reload, which replaces the live set; signed because std::count_if returns
    // a signed count.
    const auto live = static_cast<std::ptrdiff_t>(table->getCellsInUse().size());
    rows.log.clear();
    rows.count = 30;
    table->reloadData();
    EXPECT_EQ(std::count_if(rows.log.begin(), rows.log.end(),
                            [](const std::string& s) { return s.rfind("recycle", 0) == 0; }),
              live);
    // The offset is kept, within the shorter list's range.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -1000.f);
    EXPECT_EQ(liveIndexes().front(), 0);
    expectCellsMatchTheOffset();
}

} // namespace
