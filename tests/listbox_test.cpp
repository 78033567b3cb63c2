// The list box's clicks as the classic toolkit reports them: every click on
// an entry, the chosen one too, every keyboard move and every change from
// code; the highlighted entry is always the chosen one.

#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms/controls.h"

namespace vvz {
namespace {

class ListBoxTest : public ::testing::Test {
 public:
  void SetUp() override {
    window.resize(300, 300);
    MakeList();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // A fresh list of five entries, none chosen.
  void MakeList() {
    delete list;
    list = new ListBox(&window, 0, 0, 3000, 3000);  // 200 x 200 pixels
    for (const char* entry : {"A", "B", "C", "D", "E"}) list->addItem(QString::fromLatin1(entry));
    list->onClick = [this] { clickRows.push_back(list->currentRow()); };
    list->show();
    clickRows.clear();
  }

  QPoint At(int row) { return list->visualItemRect(list->item(row)).center(); }
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, At(row));
  }
  // A double click as the platform delivers it: the second press arrives
  // as the double-click event alone.
  void DoubleClick(int row) {
    const QPointF at = At(row);
    const QPointF global = list->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, global, Qt::LeftButton, held, {});
      QCoreApplication::sendEvent(list->viewport(), &event);
    }
  }
  // The rows highlighted now.
  std::vector<int> Highlighted() {
    std::vector<int> rows;
    for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
    return rows;
  }

  QWidget window;
  ListBox* list = nullptr;
  std::vector<int> clickRows;  // the current row at each click reported
};

TEST_F(ListBoxTest, EachClickOnAnEntryAndEachChangeFromCodeIsReported) {
  struct Case {
    const char* what;
    int chosenBefore;  // -1: none
    std::function<void(ListBoxTest&)> act;
    std::vector<int> clicks;
    int chosenAfter;
  };
  const std::vector<Case> cases = {
      {"a click on another entry", 1, [](ListBoxTest& t) { t.Click(3); }, {3}, 3},
      {"a click on the chosen entry", 2, [](ListBoxTest& t) { t.Click(2); }, {2}, 2},
      {"two clicks on the chosen entry", 2, [](ListBoxTest& t) { t.Click(2); t.Click(2); }, {2, 2}, 2},
      {"Ctrl+click on the chosen entry", 2, [](ListBoxTest& t) { t.Click(2, Qt::ControlModifier); }, {2}, 2},
      {"Ctrl+click on another entry", 2, [](ListBoxTest& t) { t.Click(0, Qt::ControlModifier); }, {0}, 0},
      {"a double click on an entry", -1,
       [](ListBoxTest& t) { t.DoubleClick(4); }, {4, 4}, 4},
      {"a click below the last entry", 1,
       [](ListBoxTest& t) { QTest::mouseClick(t.list->viewport(), Qt::LeftButton, {}, QPoint(20, 190)); }, {}, 1},
      {"the arrow key", 1, [](ListBoxTest& t) { QTest::keyClick(t.list, Qt::Key_Down); }, {2}, 2},
      {"Ctrl+Space on the chosen entry", 2,
       [](ListBoxTest& t) { QTest::keyClick(t.list, Qt::Key_Space, Qt::ControlModifier); }, {}, 2},
      {"code choosing another entry", 1, [](ListBoxTest& t) { t.list->setCurrentRow(4); }, {4}, 4},
      {"code choosing the chosen entry", 1, [](ListBoxTest& t) { t.list->setCurrentRow(1); }, {}, 1},
      {"code emptying the list", 1, [](ListBoxTest& t) { t.list->clear(); }, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeList();
    list->setFocus();
    if (c.chosenBefore >= 0) list->setCurrentRow(c.chosenBefore);
    clickRows.clear();
    c.act(*this);
    EXPECT_EQ(clickRows, c.clicks);
    EXPECT_EQ(list->currentRow(), c.chosenAfter);
    // What is highlighted is what is chosen, nothing else.
    EXPECT_EQ(Highlighted(), c.chosenAfter >= 0 ? std::vector<int>{c.chosenAfter} : std::vector<int>{});
  }
}

TEST_F(ListBoxTest, TheFocusAloneChoosesNothing) {
  list->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(clickRows.empty());
}

TEST_F(ListBoxTest, AListRebuiltDuringThePressTakesNothingMoreFromIt) {
  // The handler builds the list afresh, as a window does that shows new
  // texts: no entry is chosen afterwards.
  list->onClick = [this] {
    clickRows.push_back(list->currentRow());
    list->clear();
    for (const char* entry : {"a", "b", "c", "d", "e"}) list->addItem(QString::fromLatin1(entry));
  };
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, At(1));
  EXPECT_EQ(clickRows, std::vector<int>{1});
  EXPECT_TRUE(Highlighted().empty());
  // Dragged on to another entry and released there.
  QTest::mouseMove(list->viewport(), At(3));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, At(3));
  EXPECT_EQ(clickRows, std::vector<int>{1});
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(Highlighted().empty());

  // The next click chooses as usual.
  list->onClick = [this] { clickRows.push_back(list->currentRow()); };
  Click(2);
  EXPECT_EQ(clickRows, (std::vector<int>{1, 2}));
  EXPECT_EQ(Highlighted(), std::vector<int>{2});
}

}  // namespace
}  // namespace vvz
