#pragma once

#include "engine/core/Declare.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace fc {

// A named sky: a vertical gradient the renderer paints behind the scene
// (zenith, horizon, ground) and the colour of its sun disc.
struct Skybox {
    std::string name;
    Vec4 top{0.25f, 0.5f, 0.9f, 1.0f};
    Vec4 horizon{0.75f, 0.85f, 0.95f, 1.0f};
    Vec4 bottom{0.45f, 0.45f, 0.4f, 1.0f};
    Vec4 sun{1.0f, 0.95f, 0.8f, 1.0f};
};

// A scene setting naming a sky ("Day"; see SkyboxLibrary). Resolved while the
// scene loads: an unknown or broken sky fails the scene with its reason.
struct SkyboxRef {
    std::string name;
    std::shared_ptr<const Skybox> sky;
    explicit operator bool() const { return sky != nullptr; }
};

std::shared_ptr<const Skybox> ResolveSkybox(const std::string& name, std::string& error);

template <>
struct FieldCodec<SkyboxRef> {
    static const char* Name() { return "a sky name"; }
    static bool Read(const Json& j, SkyboxRef& out, LoadContext& ctx) {
        out = {};
        if (j.is_null()) return true;
        if (!j.is_string()) return ctx.Fail(std::string("expected a sky name, got ") + JsonKind(j));
        out.name = j.get<std::string>();
        if (out.name.empty()) return true;
        std::string error;
        out.sky = ResolveSkybox(out.name, error);
        if (!out.sky) return ctx.Fail(error);
        return true;
    }
};

}  // namespace fc
