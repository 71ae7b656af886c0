#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Declare.h"

#include <string>

namespace fc {

// A scene setting naming a sound ("Bite"; see AudioClipLibrary for where
// names resolve). The loader resolves it while reading, so a missing or
// broken sound fails the scene with the file, the place and the reason.
// null or "" is no clip.
struct AudioClipRef {
    std::string name;
    AudioClipPtr clip;

    AudioClipRef() = default;
    AudioClipRef(AudioClipPtr c) : name(c ? c->Name() : std::string()), clip(std::move(c)) {}
    explicit operator bool() const { return clip != nullptr; }
};

// Resolves a sound name through the current world's AudioSystem; null with
// `error` set when it is unknown or its file is broken.
AudioClipPtr ResolveAudioClip(const std::string& name, std::string& error);

template <>
struct FieldCodec<AudioClipRef> {
    static const char* Name() { return "a sound name"; }
    static bool Read(const Json& j, AudioClipRef& out, LoadContext& ctx) {
        out = {};
        if (j.is_null()) return true;
        if (!j.is_string()) return ctx.Fail(std::string("expected a sound name, got ") + JsonKind(j));
        out.name = j.get<std::string>();
        if (out.name.empty()) return true;
        std::string error;
        out.clip = ResolveAudioClip(out.name, error);
        if (!out.clip) return ctx.Fail(error);
        return true;
    }
};

}  // namespace fc
