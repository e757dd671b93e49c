/*
 * Checks the mapping between registered classes and their assembly-style names, and the creation
 * of objects from it. Classes are registered per base type; a lookup by name or by base then gives
 * a type handle whose CreateInstance makes the object. The tests share the process-wide class
 * registry, so registration has to come before the lookups.
 */
#include "foundation/utils/native_lang_conversions.h"

#include <gtest/gtest.h>

#include "foundation/utils/reflection_utils.h"

using foundation::NativeLangConversions;
using foundation::ReflectionUtils;

namespace {

struct ICatcher {
  virtual ~ICatcher() = default;
  virtual int Id() const = 0;
};
struct FirstCatcher : ICatcher {
  int Id() const override { return 1; }
};
struct SecondCatcher : ICatcher {
  int Id() const override { return 2; }
};
// Nothing is registered under this base, so it serves for the lookups that must come back empty.
struct IUnrelated {
  virtual ~IUnrelated() = default;
};

// Both tests call this, so in one process the same pairs are registered twice. The second test
// still expects exactly two implementations, so a repeated registration must not add an entry. The
// order matters as well: FirstCatcher is expected first.
void RegisterOnce() {
  engine::ClassRegistry::Register<ICatcher, FirstCatcher>("Features.Test.Script.Logic.FirstCatcher");
  engine::ClassRegistry::Register<ICatcher, SecondCatcher>("Features.Test.Script.Logic.SecondCatcher");
}

TEST(NativeLangConversions, NamesRoundTripAndUnknownNamesResolveToNothing) {
  RegisterOnce();
  std::string name = NativeLangConversions::ConvertTypeToString<ICatcher, SecondCatcher>();
  EXPECT_EQ(name,
            "Features.Test.Script.Logic.SecondCatcher, Kashi, Version=1.0.0.0, Culture=neutral, "
            "PublicKeyToken=null");
  auto type = NativeLangConversions::ConvertStringToType<ICatcher>(name);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->CreateInstance()->Id(), 2);

  // Our own module's classes may be named without the module part.
  auto bare =
      NativeLangConversions::ConvertStringToType<ICatcher>("Features.Test.Script.Logic.SecondCatcher");
  ASSERT_TRUE(bare);
  EXPECT_EQ(*bare, *type);

  // The second text is empty, and the third has a registered class name but another module, which
  // must stop it from matching.
  for (const char* unknown : {"Features.Test.Script.Logic.ThirdCatcher", "",
                              "Features.Test.Script.Logic.SecondCatcher, OtherModule, Version=1.0.0.0"})
    EXPECT_FALSE(NativeLangConversions::ConvertStringToType<ICatcher>(unknown)) << unknown;
  // A registered name never resolves as a base it was not registered for.
  EXPECT_FALSE(
      NativeLangConversions::ConvertStringToType<IUnrelated>("Features.Test.Script.Logic.SecondCatcher"));
}

TEST(ReflectionUtils, FindImplementationsMakesNewInstancesEachCall) {
  RegisterOnce();
  auto first = ReflectionUtils::FindImplementations<ICatcher>();
  auto second = ReflectionUtils::FindImplementations<ICatcher>();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0]->Id(), 1);
  EXPECT_EQ(first[1]->Id(), 2);
  // Both vectors are still alive here, so different addresses prove different objects.
  EXPECT_NE(first[0].get(), second[0].get());
  EXPECT_TRUE(ReflectionUtils::FindImplementations<IUnrelated>().empty());
  // With several implementations registered, the first one registered is chosen.
  EXPECT_EQ(NativeLangConversions::GetImplementingClass<ICatcher>()->CreateInstance()->Id(), 1);
  EXPECT_FALSE(NativeLangConversions::GetImplementingClass<IUnrelated>());
}

}  // namespace
