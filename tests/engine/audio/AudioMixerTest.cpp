#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

using fc::AudioClip;
using fc::AudioMixer;

fc::AudioClipPtr Constant(float value, size_t frames, const char* name = "dc") {
    return std::make_shared<const AudioClip>(name, std::vector<float>(frames, value));
}

TEST(AudioMixer, LoudnessIsVolumeTimesScaleTimesMaster) {
    struct Case {
        float volume, scale, master, expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.5f},
        {0.5f, 0.5f, 1.0f, 0.125f},  // music volume 0.5 scales an effect at 0.5: a quarter
        {0.5f, 1.0f, 0.5f, 0.125f},
        {1.0f, 0.0f, 1.0f, 0.0f},
        {-2.0f, 1.0f, 1.0f, 0.0f},  // nonsense volumes are silence, not inverted sound
    };
    for (const auto& c : cases) {
        AudioMixer mixer;
        mixer.SetMasterVolume(c.master);
        mixer.Start(Constant(0.5f, 100), c.volume, c.scale, false);
        float out[8];
        mixer.Mix(out, 4);
        EXPECT_FLOAT_EQ(out[0], c.expected);
        EXPECT_FLOAT_EQ(out[7], c.expected);  // both channels
    }
}

TEST(AudioMixer, VoicesSumClampEndAndLoop) {
    AudioMixer mixer;
    auto once = mixer.Start(Constant(0.7f, 3), 1.0f, 1.0f, false);
    auto looped = mixer.Start(Constant(0.7f, 3), 1.0f, 1.0f, true);
    float out[2 * 5];
    mixer.Mix(out, 5);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.4 clamped
    EXPECT_FLOAT_EQ(out[2 * 4], 0.7f);  // the one-shot ended at frame 3
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.SetVolume(looped, 0.5f);
    mixer.Mix(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.35f);
    mixer.Stop(looped);
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_EQ(mixer.Start(nullptr, 1, 1, false), 0u);
}

TEST(AudioMixer, AFullMixerDropsTheOldestOneShotButKeepsMusic) {
    AudioMixer mixer;
    auto music = mixer.Start(Constant(0.1f, 10), 1, 1, true);
    auto first = mixer.Start(Constant(0.1f, 10), 1, 1, false);
    for (int i = 2; i < AudioMixer::kMaxVoices; ++i) mixer.Start(Constant(0.1f, 10), 1, 1, false);
    auto extra = mixer.Start(Constant(0.1f, 10), 1, 1, false);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(extra));
    EXPECT_EQ(mixer.PlayingCount(), AudioMixer::kMaxVoices);
}

TEST(SilentAudioBackend, RunsVoicesInRealTimeAndRecordsPlays) {
    AudioMixer mixer;
    fc::SilentAudioBackend silent(mixer);
    auto id = mixer.Start(Constant(0.2f, AudioClip::kSampleRate / 2), 1, 1, false);  // half a second
    silent.Played({"dc", "Player", 0.5f, 0.5f, 1.0f, false, true});
    for (int i = 0; i < 24; ++i) silent.Update(1.0f / 50);
    EXPECT_TRUE(mixer.IsPlaying(id));
    silent.Update(2.0f / 50);
    EXPECT_FALSE(mixer.IsPlaying(id));
    ASSERT_EQ(silent.Played().size(), 1u);
    EXPECT_FLOAT_EQ(silent.Played()[0].Loudness(), 0.25f);
}

TEST(WavReader, RoundTripsAndResamples) {
    AudioClip tone = fc::ClipSynth::Tone("beep", 440.0f, 0.1f);
    auto bytes = fc::WavReader::Encode16(tone);
    AudioClip back = fc::WavReader::Read(bytes, "beep", "beep.wav");
    ASSERT_EQ(back.FrameCount(), tone.FrameCount());
    for (size_t i = 0; i < tone.FrameCount(); i += 97) EXPECT_NEAR(back.Samples()[i], tone.Samples()[i], 1e-4f);

    // The same file claiming 22050 Hz plays at the mixer's rate: twice the frames.
    auto half = bytes;
    const uint32_t rate = 22050, byteRate = 44100;
    for (int i = 0; i < 4; ++i) {
        half[24 + i] = static_cast<unsigned char>(rate >> (8 * i));
        half[28 + i] = static_cast<unsigned char>(byteRate >> (8 * i));
    }
    EXPECT_NEAR(static_cast<double>(fc::WavReader::Read(half, "b", "b.wav").FrameCount()), 2.0 * tone.FrameCount(), 2);
}

TEST(WavReader, BadFilesAreRefusedWithTheFileName) {
    auto good = fc::WavReader::Encode16(fc::ClipSynth::Tone("t", 440.0f, 0.01f));
    auto truncated = good;
    truncated.resize(60);  // the data chunk claims more than is there
    auto sixChannels = good;
    sixChannels[22] = 6;  // six channels
    auto adpcm = good;
    adpcm[20] = 2;
    struct Case {
        std::vector<unsigned char> bytes;
        const char* message;
    };
    const Case cases[] = {
        {{'h', 'e', 'l', 'l', 'o'}, "roar.wav: not a RIFF/WAVE file"},
        {truncated, "roar.wav: chunk at byte 36 runs past the end"},
        {sixChannels, "roar.wav: 6 channels"},
        {adpcm, "roar.wav: sample format 2"},
    };
    for (const auto& c : cases) {
        try {
            fc::WavReader::Read(c.bytes, "roar", "roar.wav");
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(AudioClipLibrary, ResolvesAddedThenContentThenBuiltInNames) {
    auto dir = std::filesystem::temp_directory_path() / ("fc_sounds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    auto bytes = fc::WavReader::Encode16(fc::ClipSynth::Tone("x", 300.0f, 0.05f));
    std::ofstream(dir / "sounds" / "Bite.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::ofstream(dir / "sounds" / "Broken.wav") << "not audio";

    fc::AudioClipLibrary library(dir.string());
    library.Add(AudioClip("Mine", {0.1f, 0.2f}));
    EXPECT_EQ(library.Find("Mine")->FrameCount(), 2u);
    EXPECT_EQ(library.Find("Bite")->FrameCount(), bytes.size() / 2 - 22);  // the file overrides the built-in bite
    EXPECT_GT(library.Find("Coin")->Length(), 0.1f);
    EXPECT_EQ(library.Find("Coin"), library.Find("Coin"));  // made once
    EXPECT_EQ(library.Find("Nothing"), nullptr);
    EXPECT_EQ(library.Find("../sounds/Bite"), nullptr);
    EXPECT_THROW(library.Get("Nothing"), std::runtime_error);
    EXPECT_THROW(library.Find("Broken"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(ClipSynth, BuiltInsAreAudibleBoundedAndDeterministic) {
    for (const char* name : {"Bite", "Roar", "FireBreath", "Coin", "Click", "Unlock", "Upgrade", "Eat", "Drink",
                             "Footstep", "Hit", "Death", "MenuMusic", "GameplayMusic"}) {
        bool found = false;
        AudioClip a = fc::ClipSynth::BuiltIn(name, found);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(a.Name(), name);
        float peak = 0.0f;
        for (float v : a.Samples()) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        bool again = false;
        EXPECT_EQ(fc::ClipSynth::BuiltIn(name, again).Samples(), a.Samples()) << name;
    }
}

TEST(SdlAudioBackend, OpensTheDummyDriverOrFailsCleanly) {
    // SDL's dummy driver needs no sound card; on a machine where even that is
    // missing, Open must report an error instead of failing later.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    std::string error;
    auto backend = fc::SdlAudioBackend::Open(mixer, error);
    if (backend) {
        EXPECT_STREQ(backend->Name(), "sdl");
        EXPECT_EQ(backend->DriverName(), "dummy");
    } else {
        EXPECT_FALSE(error.empty());
    }
    backend.reset();
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
