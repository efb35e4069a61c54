// The page tabs as a screen reader, UI automation and the keyboard reach
// them: every page by its tab's name through the accessibility interface
// alone, and the keys of a standard tab bar.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "geodarix/MultiRowTabBar.h"
#include "geodarix_windows_fixture.h"

namespace {

using GeodarixPageTabs = GeodarixWindowsTest;

// The first interface under `root`, depth first, that `wanted` accepts.
QAccessibleInterface* Find(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& wanted) {
  if (root == nullptr) return nullptr;
  if (wanted(root)) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* found = Find(root->child(i), wanted)) return found;
  }
  return nullptr;
}

// The tab list the user sees (the tab widget's own one-row bar is hidden).
QAccessibleInterface* TabList(QWidget& window) {
  return Find(QAccessible::queryAccessibleInterface(&window), [](QAccessibleInterface* item) {
    return item->role() == QAccessible::PageTabList && !item->state().invisible;
  });
}

QStringList TabNames(QAccessibleInterface* list) {
  QStringList names;
  for (int i = 0; i < list->childCount(); ++i) names << list->child(i)->text(QAccessible::Name);
  return names;
}

TEST_F(GeodarixPageTabs, EveryPageIsReachedByItsTabNameThroughAccessibilityAlone) {
  Start();
  QAccessibleInterface* list = TabList(form());
  ASSERT_NE(list, nullptr) << "no page tab list in the window's accessibility tree";
  struct Page {
    const char* tab;
    const char* page;
  };
  const Page pages[] = {{"ECEF Trans", "ECEF"},
                        {"Datum Trans", "TabDatumTr"},
                        {"TM/UTM/GK Trans", "TabUTM"},
                        {"3-D Coordinates Trans", "TabXYZ"},
                        {"2-D Affine Trans", "Tab2DAffineParTr"},
                        {"2-D Similarity Trans", "TabSimilarity"},
                        {"Datum Param Estimation", "Tab3DRevHelmTr"},
                        {"KMZ DXF Tools", "tKMZTools"},
                        {"Merge Position", "SMTab"},
                        {"Depth", "HydroBox"}};
  QStringList expected;
  for (const Page& page : pages) expected << page.tab;
  EXPECT_EQ(TabNames(list), expected);

  // Last page first, so that no step is the one a start on page 0 would give.
  for (auto page = std::rbegin(pages); page != std::rend(pages); ++page) {
    SCOPED_TRACE(page->tab);
    QAccessibleInterface* tab = Find(list, [&](QAccessibleInterface* item) {
      return item->role() == QAccessible::PageTab && item->text(QAccessible::Name) == page->tab;
    });
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->state().selectable);
    EXPECT_EQ(tab->parent(), list);
    EXPECT_EQ(list->indexOfChild(tab), static_cast<int>(std::rend(pages) - page) - 1);
    QAccessibleActionInterface* action = tab->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form().TabDatum->currentWidget()->objectName(), page->page);
    for (int i = 0; i < list->childCount(); ++i) {
      EXPECT_EQ(list->child(i)->state().selected, list->child(i) == tab) << i;
    }
    const QRect shown = tab->rect();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(list->childAt(shown.center().x(), shown.center().y()), tab);
  }
}

TEST_F(GeodarixPageTabs, TabNamesFollowTheLanguage) {
  Write("vuvadedazedeva.ini", "[Settings]\r\nLanguage=TR\r\n");
  Start();
  QAccessibleInterface* list = TabList(form());
  ASSERT_NE(list, nullptr);
  QStringList shown;
  for (int i = 0; i < form().TabDatum->count(); ++i) shown << form().TabDatum->tabText(i);
  EXPECT_EQ(TabNames(list), shown);
  EXPECT_EQ(shown.front(), "ECEF Dönüşüm");
}

TEST_F(GeodarixPageTabs, KeysOfAStandardTabBar) {
  Start();
  form().activateWindow();
  if (!QTest::qWaitForWindowActive(&form())) GTEST_SKIP() << "the window cannot be activated here";
  MultiRowTabBar* bar = form().TabDatumRows;
  QTabWidget* pages = form().TabDatum;
  const int last = pages->count() - 1;
  EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
  bar->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(bar->hasFocus());

  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
  };
  const Press presses[] = {
      {Qt::Key_Right, {}, 1},
      {Qt::Key_Down, {}, 2},
      {Qt::Key_Left, {}, 1},
      {Qt::Key_Up, {}, 0},
      {Qt::Key_Left, {}, 0},  // the arrows stop at the ends
      {Qt::Key_End, {}, last},
      {Qt::Key_Right, {}, last},
      {Qt::Key_Home, {}, 0},
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, last},  // Ctrl+Tab goes round the ends
      {Qt::Key_Tab, Qt::ControlModifier, 0},
  };
  for (const Press& press : presses) {
    QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
    EXPECT_EQ(pages->currentIndex(), press.page) << press.key;
  }
  QAccessibleInterface* list = TabList(form());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->focusChild(), nullptr);
  EXPECT_EQ(list->focusChild()->text(QAccessible::Name), pages->tabText(0));
  EXPECT_TRUE(list->focusChild()->state().focused);

  // From an edit on a page: Ctrl+Tab moves one page, not two.
  form().North->setFocus();
  ASSERT_TRUE(form().North->hasFocus());
  QTest::keyClick(form().North, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages->currentIndex(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->currentIndex(), 0);
}

}  // namespace
