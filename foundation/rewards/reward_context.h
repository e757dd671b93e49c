#pragma once

namespace foundation {

// Where a reward is granted, which decides only whose counter credits its coins.
enum class RewardContext : int { Home = 0, Shop = 1 };

}  // namespace foundation
