/*
 * Checks that the class registry creates an object by name only when asked for the base it was
 * registered under, and that names can be listed and looked up by class.
 */
#include "platform/engine/class_registry.h"

#include <gtest/gtest.h>

namespace {
struct Shape {
  virtual ~Shape() = default;
  virtual int Sides() const = 0;
};
struct Square : Shape {
  int Sides() const override { return 4; }
};
struct Other {
  virtual ~Other() = default;
};

TEST(ClassRegistry, CreatesOnlyRegisteredClassesAsTheAskedBase) {
  engine::ClassRegistry::Register<Shape, Square>("Game.Shapes.Square, Game");
  auto s = engine::ClassRegistry::Create<Shape>("Game.Shapes.Square, Game");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Sides(), 4);
  EXPECT_EQ(engine::ClassRegistry::Create<Shape>("Game.Shapes.Circle, Game"), nullptr);
  EXPECT_EQ(engine::ClassRegistry::Create<Other>("Game.Shapes.Square, Game"), nullptr);
  // Shape is local to this file, so the list holds only the name registered above.
  EXPECT_EQ(engine::ClassRegistry::NamesOf<Shape>(), std::vector<std::string>{"Game.Shapes.Square, Game"});
  EXPECT_EQ((engine::ClassRegistry::NameOf<Shape, Square>()), "Game.Shapes.Square, Game");
}
}  // namespace
