#pragma once
// GLSL 3.30 sources of the scene renderer's programs.
//
// Solid meshes are lit per vertex (a flat-shaded city looks the same and costs a fraction on a
// software rasteriser); soft bodies are lit per pixel for their glossy highlight and rim.
namespace platform::desktop::shaders {

extern const char* const kLitVertex;  // instanced solid meshes and renderer parts
extern const char* const kLitFragment;
extern const char* const kBuildingVertex;  // instanced facades with a window grid
extern const char* const kBuildingFragment;
extern const char* const kSoftVertex;  // instanced soft bodies
extern const char* const kSoftFragment;
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
extern const char* const kShadowVertex;  // soft blobs under objects
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
extern const char* const kTextVertex;  // screen-space textured quads (the fps readout)
extern const char* const kTextFragment;

}  // namespace platform::desktop::shaders
