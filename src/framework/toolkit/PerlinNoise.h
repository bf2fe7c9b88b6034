// 2D gradient noise in about 0..1, smooth in both coordinates; used for flickers and drifts.
#pragma once

namespace BW {

float PerlinNoise(float x, float y);

} // namespace BW
