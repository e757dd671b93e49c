#include "platform/engine/world.h"

int main(int argc, char** argv) {
  engine::World world;
  world.Step(1.0 / 60);
  return 0;
}
