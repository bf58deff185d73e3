/*
 * Plays clips through OpenAL, either on the sound card or into memory. An output owns the device,
 * the context and one buffer for each clip in use; each channel owns a source that plays such a
 * buffer. Start finds or fills the buffer, and the mixer then steers the channel through Set. The
 * define has to come before the headers, because it makes alext.h declare the extension functions
 * that are called directly here.
 */
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <map>

#include "engine/audio/Output.h"
#include "engine/base/Error.h"
#include "engine/base/Libraries.h"
#include "engine/base/Log.h"

namespace tarnwick::audio {
namespace {

/// Leaves room for a firefight's overlapping shots before the library's limiter has to step in.
constexpr float kMasterGain = 0.8f;

class OpenAlChannel : public Output::Channel {
public:
    OpenAlChannel(ALuint source, ClipRef clip) : _source(source), _clip(std::move(clip)) {}
    OpenAlChannel(const OpenAlChannel&) = delete;
    ~OpenAlChannel() override {
        // Deleting the source also releases its hold on the buffer, which OpenAL will not delete
        // while a source uses it.
        alSourceStop(_source);
        alDeleteSources(1, &_source);
    }

    void Set(const Levels& levels) override {
        alSourcef(_source, AL_GAIN, levels.Gain);
        alSourcef(_source, AL_PITCH, levels.Pitch);
        alSourcei(_source, AL_LOOPING, levels.IsLooping);
        // OpenAL is right-handed: it looks down -z.
        alSource3f(_source, AL_POSITION, levels.Direction.x, levels.Direction.y, -levels.Direction.z);
    }

    bool IsPlaying() const override {
        // If the query fails, this value stands and the sound counts as ended.
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    ALuint _source;
    /// Keeps the clip's buffer from being freed.
    ClipRef _clip;
};

/// The listener stays at the origin: the mixer hands over directions and finished gains.
class OpenAlOutput : public Loopback {
public:
    /// Takes over the device. Null when it is null or gives no context.
    static std::unique_ptr<OpenAlOutput> Open(ALCdevice* device, const ALCint* attributes) {
        if (!device) return nullptr;
        ALCcontext* context = alcCreateContext(device, attributes);
        if (context) return std::make_unique<OpenAlOutput>(device, context);
        // No object has taken the device over yet, so it has to be closed here.
        alcCloseDevice(device);
        return nullptr;
    }

    OpenAlOutput(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        // The al calls act on the current context, so this comes before them.
        alcMakeContextCurrent(_context);
        // Gains arrive with the distance fade already in them; OpenAL's own model would fade them
        // twice.
        alDistanceModel(AL_NONE);
        alListenerf(AL_GAIN, kMasterGain);
    }
    OpenAlOutput(const OpenAlOutput&) = delete;

    ~OpenAlOutput() override {
        // Buffers need the context to be current still, and a device closes only after its
        // contexts are destroyed.
        for (const auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::unique_ptr<Channel> Start(const ClipRef& clip, const Levels& levels) override {
        const ALuint buffer = BufferOf(clip);
        ALuint source = 0;
        // Clears any earlier error, so that the check below speaks for alGenSources alone.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        auto channel = std::make_unique<OpenAlChannel>(source, clip);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Levels are set before playback starts, so that the first samples already have the right
        // gain and direction.
        channel->Set(levels);
        alSourcePlay(source);
        return channel;
    }

    std::vector<Vector2> Render(int frames) override {
        // One Vector2 is one stereo frame of two floats, matching the format that Loopback::Open
        // asks for.
        std::vector<Vector2> mix(frames);
        alcRenderSamplesSOFT(_device, mix.data(), frames);
        return mix;
    }

private:
    ALuint BufferOf(const ClipRef& clip) {
        // Keys compare by ownership, not content: two clips with equal samples get a buffer each,
        // and an expired key keeps its place in the order.
        if (const auto known = _buffers.find(clip); known != _buffers.end()) return known->second;
        // Buffers of clips that are gone are freed only here, when a new clip needs one, and in
        // the destructor.
        std::erase_if(_buffers, [](const auto& entry) {
            if (entry.first.expired()) alDeleteBuffers(1, &entry.second);
            return entry.first.expired();
        });
        ALuint& buffer = _buffers[clip];
        alGenBuffers(1, &buffer);
        // The size is in bytes: 44,100 samples make 88,200.
        const auto bytes = static_cast<ALsizei>(clip->Samples.size() * sizeof(std::int16_t));
        alBufferData(buffer, AL_FORMAT_MONO16, clip->Samples.data(), bytes, clip->Rate);
        return buffer;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::map<std::weak_ptr<const AudioClip>, ALuint, std::owner_less<>> _buffers;
};

}  // namespace

std::unique_ptr<Output> OpenSoundCard() {
    std::unique_ptr<Output> output = OpenAlOutput::Open(alcOpenDevice(nullptr), nullptr);
    KeepLoadedLibraries();
    if (!output) Log::Info("There is no sound card: the game runs silently");
    return output;
}

std::unique_ptr<Loopback> Loopback::Open() {
    // Three pairs of attribute and value, then the zero that ends the list.
    constexpr std::array<ALCint, 7> kFormat = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, Rate, 0};
    std::unique_ptr<Loopback> output = OpenAlOutput::Open(alcLoopbackOpenDeviceSOFT(nullptr), kFormat.data());
    if (!output) throw Error("The sound library has no loopback device");
    return output;
}

}  // namespace tarnwick::audio
