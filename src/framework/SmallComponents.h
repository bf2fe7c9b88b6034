// Small scene components that scenes include where wanted and no code calls.
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace BW {

// Makes its scene render with its own pipeline settings. Our renderer has a single pipeline, so
// the asset name is kept for the scene files and nothing else happens.
class SwitchRenderPipelineAsset : public Engine::Component {
public:
    std::string ScenePipeline;
};

// Parameters of a cloud-texture generator that is not part of the run time.
class Clouds2D : public Engine::Component {
public:
    int TextureWidth = 2048;
    int TextureHeight = 2048;
    std::string AssetPath;
    std::string AssetFile;
    float Octave1Size = 800;
    int Octave1Count = 1500;
    float Octave2Size = 0;
    int Octave2Count = 0;
    float Octave3Size = 0;
    int Octave3Count = 0;
    bool WrapEdges = true;
    std::string BlobMaterial;
    float Twist = 12;
    float Fade = 0.1f;
    float WaveXScale = 0;
    float WaveXFrequency = 1;
    float WaveYScale = 0;
    float WaveYFrequency = 1;
    int BlurSize = 2;
};

// Placeholders the scenes carry; they do nothing.
class CFEff : public Engine::Component {};
class FsSaveData : public Engine::Component {};

} // namespace BW
