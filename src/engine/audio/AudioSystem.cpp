#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace fc {

FC_WORLD_SYSTEM(AudioSystem, kPriorityAudio)

AudioClipPtr ResolveAudioClip(World* world, const std::string& name, std::string& error) {
  AudioSystem* system = world ? world->System<AudioSystem>() : nullptr;
  if (!system) {
    error = "no world to load sound \"" + name + "\" in";
    return nullptr;
  }
  try {
    return system->Clips().Get(name);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

AudioSystem::~AudioSystem() {
  backend.reset();  // the device's callback stops before the mixer goes
  mixer.SetCapture(nullptr);
}

AudioClipLibrary& AudioSystem::Clips() {
  if (!clipsReady) {
    clips.SetContentDirectory(GetWorld().GetContent().Root());
    clipsReady = true;
  }
  return clips;
}

AudioBackend& AudioSystem::Backend() {
  if (!backend) {
    if (!GetWorld().Options().headless) {
      std::string error;
      backend = SdlAudioBackend::Open(mixer, error);
      if (!backend) Log::Info("Sound is off: " + error);
    }
    if (!backend) backend = std::make_unique<SilentAudioBackend>(mixer);
  }
  return *backend;
}

SilentAudioBackend* AudioSystem::Silent() { return dynamic_cast<SilentAudioBackend*>(&Backend()); }

void AudioSystem::CaptureTo(std::shared_ptr<AudioCapture> capture) {
  capturing = capture != nullptr;
  mixer.SetCapture(std::move(capture));
}

void AudioSystem::SetListenerVolume(float volume) { mixer.SetMasterVolume(volume); }

AudioMixer::VoiceId AudioSystem::Play(const AudioClipPtr& clip, float volume, float scale, bool loop, bool oneShot,
                                      const std::string& sourceName, const VoiceOptions& how) {
  if (!clip) return 0;
  AudioBackend& out = Backend();
  AudioMixer::VoiceId id = mixer.Start(clip, volume, scale, loop, how);
  AudioPlayRecord record;
  record.clip = clip->Name();
  record.source = sourceName;
  record.volume = volume;
  record.scale = scale;
  record.listener = mixer.MasterVolume();
  record.loop = loop;
  record.oneShot = oneShot;
  out.Played(record);
  return id;
}

void AudioSystem::PlayClick() {
  AudioClipPtr clip;
  try {
    const std::string& press = Clips().Catalogue().PressSound();
    if (!press.empty()) clip = Clips().Find(press);
  } catch (const std::exception&) {
    return;  // a broken catalogue fails the scene's load with its message; a press stays silent
  }
  if (clip) Play(clip, 1.0f, 1.0f, false, true, "UI", VoiceOptions{.priority = 255, .followsGameTime = false});
}

AudioSystem::Placement AudioSystem::PlaceAt(const Vec3& position, float minDistance, float maxDistance) {
  World& world = GetWorld();
  // The listener is looked for again only when it is gone or switched off,
  // and at most once a frame.
  Camera* camera = listener.Get();
  if ((!camera || !camera->IsActiveAndEnabled()) && listenerFrame != world.time.frameCount) {
    listenerFrame = world.time.frameCount;
    camera = Camera::Main(world);
    listener = camera;
  }
  Placement at;
  if (!camera || !camera->IsActiveAndEnabled()) return at;
  const Object& ear = camera->GetObject();
  const Vec3 offset = position - ear.Position();
  const float distance = Length(offset);
  minDistance = std::isfinite(minDistance) ? std::max(0.01f, minDistance) : 3.0f;
  maxDistance = std::isfinite(maxDistance) ? std::max(minDistance, maxDistance) : minDistance;
  if (distance >= maxDistance) {
    at.gain = 0.0f;
  } else if (distance > minDistance) {
    // Inverse distance, faded to nothing over the last fifth of the range.
    const float fade = std::min(1.0f, (maxDistance - distance) / (0.2f * maxDistance));
    at.gain = minDistance / distance * fade;
  }
  // Never fully to one side: a sound on the right still reaches the left ear.
  if (distance > 0.01f) at.pan = 0.8f * glm::dot(offset / distance, ear.Right());
  return at;
}

void AudioSystem::Track(AudioSource& source) {
  for (const auto& s : spatial)
    if (s == &source) return;
  spatial.emplace_back(&source);
}

void AudioSystem::EndFrame() {
  spatial.erase(std::remove_if(spatial.begin(), spatial.end(),
                               [](const Ref<AudioSource>& s) { return !s || !s->IsActiveAndEnabled(); }),
                spatial.end());
  for (const auto& s : spatial) s->Place();
  mixer.HoldGameTime(GetWorld().time.timeScale <= 0.0f);
  // A capture runs from the first frame, sounds or not, so its clock is the game's.
  if (!backend && capturing) Backend();
  if (backend) backend->Update(GetWorld().time.unscaledDeltaTime);
}

}  // namespace fc
