#pragma once
// What each quality level costs: draw distance, fog, shadows, particles and
// the ground's mesh detail. Level 0 is for slow machines; the top level draws
// everything.
namespace fc::app {

struct RenderQuality {
  int level = 1;
  float drawDistance = 140.0f;   // metres; models beyond it are not drawn
  float fogDensity = 0.008f;     // squared-exponential fog, per metre
  bool propShadows = true;       // blob shadows under rocks, trees and coins, not only dinosaurs
  bool stars = true;             // the night sky's stars
  float particleScale = 1.0f;    // share of the particles spawned
  int terrainStep = 1;           // cells of the height grid per ground mesh cell
  int samples = 0;               // multisampling of the 3D view (samples per pixel; 0 none)
  int creatureGrid = 44;         // grid cells along a near creature's skin (the far one has 60% of it)
  float detailDistance = 35.0f;  // metres (times a big creature's size) within which a creature is near:
                                 // the finer skin, teeth, pupils and claws
  int groundDetail = 2;          // octaves of the ground's detail noise (dry patches, bare slopes)
  // The ground's soil (its material and detail noise, which depend only on
  // where a point of the ground lies) shaded once into a picture and looked
  // up, instead of worked out on every pixel of every frame.
  bool bakedGround = false;
  // The fog (how much, and its colour towards the sun) worked out at the
  // corners of each triangle and blended across it, not on every pixel:
  // it changes slowly with distance, so it looks the same.
  bool vertexFog = false;
  // The light on the props, the ground and the grass worked out at the
  // corners of each triangle and blended across it (the creatures keep
  // theirs, with its highlights, on every pixel): the props' faces are flat,
  // and the ground's sunlight is finished on every pixel by its normal's
  // length, so it looks the same.
  bool vertexLight = false;
  // The waves of the rock's layers on the cliffs from a sine made of two
  // parabolas (within 0.001 of the true one, a small share of a colour
  // step): a software renderer spends about a millisecond of its threads on
  // the full sine over the ground at 1280 x 720.
  bool quickStrata = false;
  // The sun's shadows of creatures and props from a depth picture of this
  // many texels squared (0: blob shadows only), over the view's first
  // `shadowReach` metres.
  int shadowMap = 0;
  float shadowReach = 30.0f;
  // Grass tufts and small plants scattered on the ground round the camera:
  // the share of the full density drawn (0 draws none), and how far out they
  // reach (metres; they thin out over the last third).
  float grassDensity = 0.6f;
  float grassDistance = 26.0f;

  static RenderQuality ForLevel(int level);
};

}  // namespace fc::app
