#pragma once

namespace live_ops {

// The live-ops events' own services. Minimal for now: made last in MainContainer's creation order
// (and again at a restart); creates no event tables yet.
class LiveOpsSubContainer {
 public:
  LiveOpsSubContainer() = default;
  LiveOpsSubContainer(const LiveOpsSubContainer&) = delete;
  LiveOpsSubContainer& operator=(const LiveOpsSubContainer&) = delete;
};

}  // namespace live_ops
