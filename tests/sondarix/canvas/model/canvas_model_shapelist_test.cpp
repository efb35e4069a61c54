// The shape list's id index: dense and far-off ids, duplicates, and ids
// changed after a shape was added.
#include <gtest/gtest.h>

#include <climits>

#include "sondarix/canvas/model/TKShapeList.h"

namespace {
std::unique_ptr<TKShape> PointWithId(int32_t id) {
  auto p = std::make_unique<TKPoint>();
  p->Id = id;
  return p;
}
}  // namespace

TEST(CanvasModelShapeList, FindsDenseAndFarOffIds) {
  TKShapeList list;
  for (int32_t id : {1, 2, 5000, INT_MAX, -7, 0, INT_MIN}) list.push_back(PointWithId(id));
  for (int32_t id : {1, 2, 5000, INT_MAX, -7, 0, INT_MIN}) {
    ASSERT_NE(list.Find(id), nullptr) << id;
    EXPECT_EQ(list.Find(id)->Id, id);
  }
  EXPECT_EQ(list.Find(3), nullptr);
  EXPECT_EQ(list.Find(-8), nullptr);
  // Growing the list moves the range of table ids past 5000; it is still found.
  for (int32_t id = 10; id < 3000; ++id) list.push_back(PointWithId(id));
  EXPECT_EQ(list.Find(5000)->Id, 5000);
  list.take(static_cast<size_t>(list.IndexOf(list.Find(5000))));
  EXPECT_EQ(list.Find(5000), nullptr);
  EXPECT_EQ(list.remove_if([](const TKShape& s) { return s.Id % 2 == 0; }), 1498u);
  EXPECT_EQ(list.Find(10), nullptr);
  EXPECT_EQ(list.Find(11)->Id, 11);
  EXPECT_EQ(list.Find(INT_MAX)->Id, INT_MAX);
}

TEST(CanvasModelShapeList, DuplicatesFindTheFirstInListOrder) {
  TKShapeList list;
  list.push_back(PointWithId(4));
  list.push_back(PointWithId(4));
  TKShape* first = list[0];
  TKShape* second = list[1];
  EXPECT_EQ(list.Find(4), first);
  list.push_back(list.take(0));  // the first goes to the end
  EXPECT_EQ(list.Find(4), second);
  list.push_front(list.take(1));
  EXPECT_EQ(list.Find(4), first);
  list.remove_if([first](const TKShape& s) { return &s == first; });
  EXPECT_EQ(list.Find(4), second);
}

TEST(CanvasModelShapeList, IdChangedAfterAddingIsFoundUnderTheNewId) {
  TKShapeList list;
  list.push_back(PointWithId(1));
  list.push_back(PointWithId(2));
  list[0]->Id = 9;
  EXPECT_EQ(list.Find(1), nullptr);
  EXPECT_EQ(list.Find(9), list[0]);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Find(2), nullptr);
}
