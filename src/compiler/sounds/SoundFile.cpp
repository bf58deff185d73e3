/*
 * Turns the statements of a sound script into finished clips. A job for each `.snd` file calls
 * CompileSoundFile, whose Reader lets ScriptFile walk the file and hand back its `sound`
 * statements. AddSound opens a mix in `_open`, RunLayers works through the block, calling itself
 * for patterns, repeats and macros, and Finish turns the mix into a clip before the next sound
 * begins. Time and level pass down by value as a Placement, while `_open` is shared state that
 * holds a value only during AddSound.
 */
#include "compiler/sounds/SoundFile.h"

#include <set>

#include "compiler/ScriptFile.h"
#include "engine/base/Text.h"

namespace tarnwick::compiler::sounds {
namespace {

// Bounds the buffer of a sound: 60 seconds at 48000 hertz is 2,880,000 samples.
constexpr float kLongestSound = 60;
constexpr float kUsualPeak = 0.8f;
/// Headroom that the rounding to 16 bits can never cross.
constexpr float kHighestPeak = 0.98f;
// Each voice runs an oscillator of its own for every sample, so this bounds the cost of a layer.
constexpr int kMostVoices = 8;
/// The levels of the marks of a pattern.
constexpr float kAccent = 1, kBeat = 0.6f;

/// Where the layers of a block go: shifted in time and scaled in level by the patterns around them.
struct Placement {
    float Offset = 0;
    float Gain = 1;
};

// Seeds the noise, so a change here changes how existing sounds come out. The cast keeps bytes
// above 127 from being sign-extended where char is signed.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return hash;
}

class Reader {
public:
    // The callback captures `this`, so a Reader must stay where it was built. Returning false
    // leaves any other statement to ScriptFile.
    explicit Reader(Job& job)
        : _file(job, "sounds", [this](Arguments& line, const Statement& statement, const Variables& variables) {
              if (line.Command() != "sound") return false;
              AddSound(line, statement, variables);
              return true;
          }) {}

    void Include(const std::string& path) { _file.Include(path); }

    std::vector<CompiledSound> Sounds;

private:
    /// The current sound.
    struct Open {
        std::string Name;
        Mixdown Mix;
        std::uint64_t Seed;
        int Layers = 0;
    };

    void AddSound(Arguments& line, const Statement& statement, const Variables& variables) {
        const std::string name = line.Word();
        const float seconds = line.Number();
        // Even the shortest sound, 441 samples at 44100 hertz, has room for both fades of
        // Mixdown::Finish, 22 and 147 samples.
        if (seconds < 0.01f || seconds > kLongestSound) {
            line.Fail(fmt::format("a sound lasts from 0.01 to {} seconds", kLongestSound));
        }
        const float peak = line.Option("peak", kUsualPeak);
        if (peak <= 0 || peak > kHighestPeak)
            line.Fail(fmt::format("\"peak\" is above 0 and at most {}", kHighestPeak));
        const float rate = line.Option("rate", 44100.0f);
        if (rate != 44100 && rate != 48000) line.Fail("\"rate\" is 44100 or 48000");
        const bool isLoop = line.Flag("loop");
        const auto seed = static_cast<std::uint64_t>(line.Option("seed", 0.0f));
        if (!_names.insert(name).second) line.Fail(fmt::format("there are two sounds named \"{}\"", name));
        if (statement.Block.empty()) line.Fail("a sound needs a block of layers");

        // The noise follows from the name and the `seed` option, not from the place in the file:
        // reordering sounds leaves them as they were, renaming one alters its noise.
        _open.emplace(Open{name, Mixdown(seconds, static_cast<int>(rate), isLoop), HashName(name) + seed * 1000003});
        RunLayers(statement.Block, variables, {});
        // Finish knows nothing of the script, so its error is passed on through `line`, which ties
        // it to this statement.
        try {
            Mixdown::Result result = _open->Mix.Finish(peak);
            Sounds.push_back({name, std::move(result.Clip), result.RawPeak});
        } catch (const Error& error) {
            line.Fail(error.what());
        }
        _open.reset();
    }

    // The order of statements counts, because an echo repeats only what is already in the mix.
    // Built-in names are tried first, so a macro called `noise` is never reached.
    void RunLayers(const std::vector<Statement>& statements, const Variables& variables, Placement placement) {
        for (const Statement& statement : statements) {
            if (statement.Words.front() == "define") {
                _file.GetMacros().Define(statement);
                continue;
            }
            Arguments line(statement, variables);
            const std::string& command = line.Command();
            if (const auto wave = WaveNamed(command)) {
                const Glide frequency = ReadGlide(line, line.Word());
                RequireAudible(line, frequency);
                AddLayer(line, *wave, frequency, placement);
            } else if (command == "noise") {
                AddLayer(line, Shape::Noise, {}, placement);
            } else if (command == "crackle") {
                AddLayer(line, Shape::Crackle, ReadGlide(line, line.Word()), placement);
            } else if (command == "notes") {
                AddNotes(line, placement);
            } else if (command == "pattern" || command == "repeat") {
                RunPattern(line, statement.Block, variables, placement);
            } else if (command == "echo") {
                // The declarators are evaluated in turn, so the words are read as delay, then
                // feedback. Feedback below 1 lets the repeats die away, and a damp of 1 would keep
                // the filter in Mixdown::Echo from taking anything in. The placement plays no
                // part, since the echo works on the whole mix.
                const float delay = line.Number(), feedback = line.Number(), mix = line.Option("mix", 0.5f);
                const float damp = line.Option("damp", 0.0f);
                if (delay <= 0 || feedback < 0 || feedback >= 1 || mix < 0 || damp < 0 || damp >= 1) {
                    line.Fail("an echo has a delay above 0, and a feedback and damp from 0 to below 1");
                }
                _open->Mix.Echo(delay, feedback, mix, damp);
            } else {
                // The body runs with the variables that the call sets but keeps the caller's
                // placement, so a macro inside a pattern lands on each sounding mark.
                _file.GetMacros().Call(
                    line, [&](const auto& body, const Variables& set) { RunLayers(body, set, placement); });
            }
            line.RequireAllUsed();
        }
    }

    /// `pattern STEP "X.x." { ... }` plays the block at every mark, loud for X; `repeat COUNT every=STEP { ... }`
    /// plays it COUNT times, with $i counting from 0.
    void RunPattern(Arguments& line, const std::vector<Statement>& block, const Variables& variables,
                    Placement placement) {
        // A repeat becomes a row of loud marks, "XXXX" for a count of 4, so that both commands
        // share the loop below.
        const bool isRepeat = line.Command() == "repeat";
        std::string marks;
        float step = 0;
        if (isRepeat) {
            const auto count = ParseInt(line.Word());
            if (!count || *count < 1 || *count > 1000) line.Fail("a repeat's count is a whole number from 1 to 1000");
            marks.assign(static_cast<size_t>(*count), 'X');
            // Left out, `every` is 0 and fails the check of the step.
            step = line.Option("every", 0.0f);
        } else {
            step = line.Number();
            // Spaces and bars are dropped and take no time: "X.x. | X.x." is eight steps.
            for (const char mark : line.Word()) {
                if (mark == 'X' || mark == 'x' || mark == '.')
                    marks.push_back(mark);
                else if (mark != ' ' && mark != '|')
                    line.Fail(fmt::format("'{}' is not a mark of a pattern", mark));
            }
        }
        if (step <= 0) line.Fail("the step of a pattern is above 0 seconds");
        if (block.empty()) line.Fail(fmt::format("\"{}\" needs a block of layers", line.Command()));
        const float at = line.Option("at", 0.0f);
        Variables inner = variables;
        // The index counts rests too. With a step of 0.5, "X.x." plays at 0 and at 1 second, the
        // second time with $i as 2 and a gain of 0.6. Offsets add and gains multiply through
        // nested patterns, so an x within an x plays at 0.36.
        for (size_t i = 0; i < marks.size(); ++i) {
            if (marks[i] == '.') continue;
            inner["i"] = std::to_string(i);
            RunLayers(block, inner,
                      {placement.Offset + at + static_cast<float>(i) * step,
                       placement.Gain * (marks[i] == 'X' ? kAccent : kBeat)});
        }
    }

    /// `notes WAVE STEP "C3 E3+G3 _ - | C3"`: one note a step; "+" makes a chord, "_" holds the one before, "-" rests
    /// and "|" only marks a bar.
    void AddNotes(Arguments& line, Placement placement) {
        const std::string waveName = line.Word();
        const auto wave = WaveNamed(waveName);
        if (!wave) line.Fail(fmt::format("\"{}\" is not a wave", waveName));
        const float step = line.Number();
        if (step <= 0) line.Fail("the step of the notes is above 0 seconds");
        // Must outlive `tokens`, which are views into it.
        const std::string text = line.Word();
        std::vector<std::string_view> tokens = SplitWords(text);
        std::erase(tokens, "|");
        const float legato = line.Option("legato", 1.0f);
        // The options are read once and the result serves as the model for every note, so the
        // whole line counts as one layer in the seeds.
        const Layer shape = ReadLayer(line, *wave, {}, placement);
        for (size_t i = 0; i < tokens.size(); ++i) {
            // A "_" was already counted by the note before it. In "C3 E3+G3 _ - | C3" with a step
            // of 0.25, the chord starts at 0.25 and lasts 0.5 seconds, and the last C3 is token 4,
            // at 1 second.
            if (tokens[i] == "-" || tokens[i] == "_") continue;
            size_t holds = 0;
            while (i + holds + 1 < tokens.size() && tokens[i + holds + 1] == "_") ++holds;
            for (const std::string_view name : Split(tokens[i], '+')) {
                const auto frequency = NoteFrequency(name);
                if (!frequency) line.Fail(fmt::format("\"{}\" is not a note", name));
                Layer note = shape;
                note.Frequency = {*frequency, *frequency};
                note.Start += static_cast<float>(i) * step;
                note.Length = static_cast<float>(holds + 1) * step * legato;
                // Step and name both enter the seed, so that the voices of a chord, or of a
                // repeated note, do not all start at the same phases.
                note.Seed += static_cast<std::uint64_t>(i) * 131 + HashName(name);
                _open->Mix.Add(note);
            }
        }
    }

    void AddLayer(Arguments& line, Shape wave, Glide frequency, Placement placement) {
        _open->Mix.Add(ReadLayer(line, wave, frequency, placement));
    }

    // Reads the options that all layers share, with the defaults of Layer where it has them, and
    // checks them only after the placement is worked in.
    Layer ReadLayer(Arguments& line, Shape wave, Glide frequency, Placement placement) {
        Layer layer{.Wave = wave, .Frequency = frequency};
        layer.Start = placement.Offset + line.Option("at", 0.0f);
        layer.Length = line.Option("length", 0.0f);
        layer.Gain = placement.Gain * line.Option("gain", 1.0f);
        layer.Attack = line.Option("attack", layer.Attack);
        layer.Hold = line.Option("hold", layer.Hold);
        layer.Decay = line.Option("decay", layer.Decay);
        layer.Release = line.Option("release", layer.Release);
        layer.Drive = line.Option("drive", layer.Drive);
        layer.VibratoDepth = line.Option("vibrato", 0.0f);
        layer.VibratoRate = line.Option("vrate", layer.VibratoRate);
        layer.Voices = static_cast<int>(line.Option("voices", 1.0f));
        layer.Detune = line.Option("detune", layer.Detune);
        layer.Q = line.Option("q", layer.Q);
        const std::string low = line.Option("lowpass", ""), high = line.Option("highpass", "");
        if (!low.empty()) layer.LowPass = ReadGlide(line, low);
        if (!high.empty()) layer.HighPass = ReadGlide(line, high);
        // The running number gives layers with the same options different noise, also when a
        // pattern plays one line again. A layer inserted earlier in the block therefore alters the
        // noise of those after it.
        layer.Seed = _open->Seed + static_cast<std::uint64_t>(_open->Layers++) * 7919 +
                     static_cast<std::uint64_t>(line.Option("seed", 0.0f)) * 104729;

        // The sum is checked, not the option: `at=-0.1` is fine under a pattern offset of 0.5 and
        // fails at the top level.
        if (layer.Start < 0 || layer.Length < 0) line.Fail("a layer starts and lasts at 0 seconds or more");
        if (!_open->Mix.IsLoop() && layer.Start >= _open->Mix.Seconds())
            line.Fail("the layer starts after the sound ends");
        if (layer.Gain < 0 || layer.Attack < 0 || layer.Hold < 0 || layer.Decay < 0 || layer.Release < 0 ||
            layer.Drive < 0) {
            line.Fail("gain, attack, hold, decay, release and drive are 0 or more");
        }
        // The count was cut to a whole number above, so 2.9 gives two voices and 0.5 fails.
        if (layer.Voices < 1 || layer.Voices > kMostVoices)
            line.Fail(fmt::format("a layer has 1 to {} voices", kMostVoices));
        if (layer.Q <= 0.1f || layer.Q > 30) line.Fail("\"q\" is from 0.1 to 30");
        return layer;
    }

    /// "440", "A4", "180>50" (a glide over the layer) or "180>50/0.1" (over a tenth of a second).
    Glide ReadGlide(Arguments& line, std::string_view text) const {
        Glide glide;
        // The time is cut off first, so that the search for the arrow sees only pitches:
        // "180>50/0.1" leaves "180>50" and 0.1 seconds. Without a slash, Seconds stays 0.
        if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
            glide.Seconds = line.ToNumber(text.substr(slash + 1));
            if (glide.Seconds <= 0) line.Fail("a glide lasts more than 0 seconds");
            text = text.substr(0, slash);
        }
        const size_t arrow = text.find('>');
        glide.From = Hertz(line, text.substr(0, arrow));
        glide.To = arrow == std::string_view::npos ? glide.From : Hertz(line, text.substr(arrow + 1));
        // Glide::At divides by From and takes a From of 0 for an unset glide, so neither end may
        // be 0.
        if (glide.From <= 0 || glide.To <= 0) line.Fail(fmt::format("\"{}\" is not above 0 hertz", text));
        return glide;
    }

    static float Hertz(Arguments& line, std::string_view text) {
        // A note starts with a letter from A to G, so a plain number falls through to the
        // conversion.
        if (const auto note = NoteFrequency(text)) return *note;
        return line.ToNumber(text);
    }

    // A glide moves one way only, so its higher end bounds it. Notes need no such check: the
    // highest name that NoteFrequency accepts, B#8, is about 8372 hertz.
    void RequireAudible(Arguments& line, const Glide& frequency) const {
        const float nyquist = static_cast<float>(_open->Mix.Rate()) / 2;
        if (std::max(frequency.From, frequency.To) >= nyquist) {
            line.Fail(fmt::format("a tone stays below {} hertz", nyquist));
        }
    }

    // Noise and crackle are left out, which also makes `notes` refuse them, as they have no pitch.
    static std::optional<Shape> WaveNamed(std::string_view name) {
        if (name == "sine") return Shape::Sine;
        if (name == "square") return Shape::Square;
        if (name == "saw") return Shape::Saw;
        if (name == "triangle") return Shape::Triangle;
        return std::nullopt;
    }

    std::set<std::string> _names;
    // RunLayers and all that it calls read this without a check, so they may run only from within
    // AddSound.
    std::optional<Open> _open;
    ScriptFile _file;
};

void AddSoundJobs(Build& build) {
    for (const std::string& path : build.List("sounds", ".snd")) {
        // The path is copied into the job, which then does not depend on the list that this loop
        // walks.
        build.AddJob(path, [path](Job& job) {
            for (CompiledSound& sound : CompileSoundFile(job, path)) {
                sound.Clip.Name = sound.Name;
                job.Emit(sound.Name, std::move(sound.Clip));
            }
        });
    }
}

TARNWICK_STEP(AddSoundJobs);

}  // namespace

std::vector<CompiledSound> CompileSoundFile(Job& job, const std::string& path) {
    Reader reader(job);
    reader.Include(path);
    // A member of a local is not moved by itself on return; without the move all samples would be
    // copied.
    return std::move(reader.Sounds);
}

}  // namespace tarnwick::compiler::sounds
