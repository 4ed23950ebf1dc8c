#pragma once
// The ground's detail: a tiling grey noise the terrain shader reads at two scales to break the
// blended ground layers (grass, worn path, rock, snow, sand) into clumps, stones and grain.
#include <cstdint>
#include <vector>

namespace eng {

// A size x size single-channel image that repeats seamlessly on both axes.
std::vector<std::uint8_t> TerrainDetailNoise(int size, int seed);

}  // namespace eng
