/*
 * Turns recipe text into Recipe records plus a list of error messages tagged with line numbers.
 * Text is cut into lines, then words, then key=value options, mostly as views into the caller's
 * buffer, while Parser keeps the sound being built in current_ and moves it to the result when the
 * next sound or the end of the text arrives. A LineReader made for each line that has words
 * converts values and appends to the shared error list. Parsing carries on after an error, and a
 * faulty sound can still appear among the recipes, so callers must check ok() before using them.
 */
#include "tools/sfxsynth/RecipeParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace sfxsynth {
namespace {

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty piece. The
// result is therefore never empty, which readSweep depends on when it takes front() and back(),
// and which keeps line numbers right across blank lines. The pieces are views, so the text must
// outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

// Unlike split, runs of whitespace count as one separator and no empty word is produced. A blank
// line gives an empty list, and a carriage return left at the end of a line is dropped as
// whitespace.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t begin = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > begin) found.push_back(line.substr(begin, i - begin));
    }
    return found;
}

// A comment is a word starting with '#', so sharps inside note names ("G#6") survive.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The character before '#' decides: "freq=G#6 # bright" is cut at the second '#', because
        // the first follows a letter and not a space.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
    }
    return line;
}

// The whole text has to be consumed, so "12ms" and an empty string are refused. from_chars also
// accepts "inf" and "nan", which is why finiteness is checked separately; a NaN or infinity would
// otherwise travel into the audio arithmetic.
std::optional<double> number(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Plain numbers are tried first and are taken as Hz; whatever fails there gets a second chance as
// a note name, so "440" and "A4" give the same pitch.
std::optional<double> frequency(std::string_view text) {
    if (auto hz = number(text)) return hz;
    return RecipeParser::noteFrequency(text);
}

// Uses explicit ASCII ranges, so the result does not depend on the locale as the <cctype>
// functions would.
bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::optional<Wave> waveNamed(std::string_view name) {
    static const std::map<std::string_view, Wave> waves = {{"sine", Wave::Sine},
                                                           {"square", Wave::Square},
                                                           {"triangle", Wave::Triangle},
                                                           {"saw", Wave::Saw},
                                                           {"noise", Wave::Noise}};
    const auto found = waves.find(name);
    if (found == waves.end()) return std::nullopt;
    return found->second;
}

// Parses one line's key=value options into a record, collecting errors with the line number.
class LineReader {
public:
    LineReader(int lineNumber, std::vector<std::string>& errors) : lineNumber_(lineNumber), errors_(errors) {}

    // Only records the message. Control returns to the caller, which has to supply a fallback or
    // skip the item itself.
    void fail(std::string_view message) { errors_.push_back(fmt::format("line {}: {}", lineNumber_, message)); }

    std::optional<double> readNumber(std::string_view key, std::string_view text) {
        auto value = number(text);
        if (!value) fail(fmt::format("'{}' needs a number, got '{}'", key, text));
        return value;
    }

    // Parses straight into 32 bits instead of going through number(), so a negative, fractional or
    // too large seed is refused and not rounded or wrapped.
    std::optional<std::uint32_t> readSeed(std::string_view key, std::string_view text) {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return value;
        fail(fmt::format("'{}' needs a whole number from 0 to 4294967295, got '{}'", key, text));
        return std::nullopt;
    }

    // "a" or "a>b"; `parseEnd` reads each end (a number, or also a note for frequencies).
    template <class ParseEnd>
    std::optional<Sweep> readSweep(std::string_view key, std::string_view text, bool exponential, ParseEnd parseEnd) {
        const std::vector<std::string_view> ends = split(text, '>');
        if (ends.size() > 2) {
            fail(fmt::format("'{}' takes a value or 'from>to', got '{}'", key, text));
            return std::nullopt;
        }
        // With a single value front() and back() are the same piece, so "440" becomes a sweep from
        // 440 to 440, which Sweep treats as constant. "880>220" gives two pieces, and "880>" fails
        // because its second piece is empty.
        const auto from = parseEnd(ends.front());
        const auto to = parseEnd(ends.back());
        if (!from || !to) {
            fail(fmt::format("'{}' has a bad value '{}'", key, text));
            return std::nullopt;
        }
        return Sweep{*from, *to, exponential};
    }

    std::optional<Sweep> readNumberSweep(std::string_view key, std::string_view text, bool exponential) {
        // Passing number as the end parser means note names are refused here, so a cutoff has to
        // be written in Hz.
        return readSweep(key, text, exponential, number);
    }

    std::optional<std::vector<double>> readList(std::string_view key, std::string_view text, std::size_t count) {
        const std::vector<std::string_view> items = split(text, ',');
        std::vector<double> values;
        for (std::string_view item : items) {
            if (auto value = number(item)) values.push_back(*value);
        }
        // Both counts matter: items catches a wrong number of commas, and values falls short when
        // an item is not a number. For a count of 3, "0.1,x,0.3" has three items but two values
        // and is refused.
        if (items.size() != count || values.size() != count) {
            fail(fmt::format("'{}' needs {} comma-separated numbers, got '{}'", key, count, text));
            return std::nullopt;
        }
        return values;
    }

    void require(bool condition, std::string_view message) {
        if (!condition) fail(message);
    }

private:
    int lineNumber_;
    std::vector<std::string>& errors_;
};

// An absent sweep passes, since an unset filter has no cutoff to check. It also means that a sweep
// which failed to parse is not reported a second time.
bool positive(const std::optional<Sweep>& sweep) { return !sweep || (sweep->from > 0.0 && sweep->to > 0.0); }

// Holds the state of one parse: finished recipes and errors in result_, the open sound in
// current_, and the names seen so far. Start a new Parser for each text, because run() moves
// result_ out and leaves names_ filled.
class Parser {
public:
    ParseResult run(std::string_view text) {
        int lineNumber = 0;
        for (std::string_view line : split(text, '\n')) {
            // Counted before blank and comment lines are skipped, so messages match the numbering
            // in an editor, starting from 1.
            ++lineNumber;
            line = withoutComment(line);
            const std::vector<std::string_view> tokens = words(line);
            if (tokens.empty()) continue;
            LineReader reader(lineNumber, result_.errors);
            if (tokens[0] == "sound") {
                // The open sound must be closed before readSound replaces current_, or it would be
                // lost.
                finishRecipe();
                readSound(tokens, lineNumber, reader);
            } else if (tokens[0] == "layer") {
                readLayer(tokens, reader);
            } else {
                reader.fail(fmt::format("expected 'sound' or 'layer', got '{}'", tokens[0]));
            }
        }
        // No further 'sound' line follows the last sound, so it is closed here.
        finishRecipe();
        // A member is not moved implicitly on return; without std::move the recipes and errors
        // would be copied.
        return std::move(result_);
    }

private:
    using Options = std::vector<std::pair<std::string_view, std::string_view>>;

    static Options options(const std::vector<std::string_view>& tokens, LineReader& reader) {
        Options found;
        // Words 0 and 1 are the keyword and the sound name or wave, so options begin at word 2.
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const std::size_t equals = tokens[i].find('=');
            // Refuses a word without '=', with an empty key ("=5") or with an empty value
            // ("amp="). The word is skipped and the rest of the line is still read. Only the first
            // '=' splits, so a later one would stay in the value.
            if (equals == std::string_view::npos || equals == 0 || equals + 1 == tokens[i].size()) {
                reader.fail(fmt::format("expected key=value, got '{}'", tokens[i]));
                continue;
            }
            found.emplace_back(tokens[i].substr(0, equals), tokens[i].substr(equals + 1));
        }
        return found;
    }

    void readSound(const std::vector<std::string_view>& tokens, int lineNumber, LineReader& reader) {
        if (tokens.size() < 2) {
            reader.fail("'sound' needs a name");
            // current_ is still empty after finishRecipe, so layer lines that follow are refused
            // until another sound opens.
            return;
        }
        Recipe recipe;
        recipe.name = std::string(tokens[1]);
        reader.require(validName(recipe.name),
                       fmt::format("sound name '{}' must be lower-case letters, digits and underscores", recipe.name));
        // Must be tested before the insert below, or each name would clash with itself. A bad or
        // repeated name does not stop the sound from being opened, so its options and layers are
        // checked in the same run.
        reader.require(!names_.contains(recipe.name), fmt::format("sound '{}' is defined twice", recipe.name));
        names_.insert(recipe.name);
        for (const auto& [key, value] : options(tokens, reader)) readSoundOption(key, value, recipe, reader);
        current_ = std::move(recipe);
        // Remembered because a sound without layers is only noticed later, when the parser is
        // already on another line or past the end.
        soundLine_ = lineNumber;
    }

    // A value that cannot be read leaves the record's earlier value in place, and the range check
    // then looks at what is stored. As the defaults pass these checks, "drive=abc" on its own
    // gives one error and not two. If a key is repeated, the last readable number wins.
    void readSoundOption(std::string_view key, std::string_view value, Recipe& recipe, LineReader& reader) {
        if (key == "peak") {
            if (auto v = reader.readNumber(key, value)) recipe.peakDb = *v;
            reader.require(recipe.peakDb <= 0.0, "'peak' is in dBFS and must not be above 0");
        } else if (key == "seed") {
            recipe.seed = reader.readSeed(key, value).value_or(recipe.seed);
        } else if (key == "drive") {
            if (auto v = reader.readNumber(key, value)) recipe.drive = *v;
            reader.require(recipe.drive >= 0.0, "'drive' must not be negative");
        } else if (key == "length") {
            if (auto v = reader.readNumber(key, value)) recipe.maximumLength = *v;
            reader.require(recipe.maximumLength > 0.0 && recipe.maximumLength <= 10.0,
                           "'length' must be between 0 and 10 seconds");
        } else if (key == "delay") {
            // The list order has to match the member order of Delay: "0.12,0.4,0.3" is 0.12 s
            // between echoes, feedback 0.4 and mix 0.3.
            if (auto v = reader.readList(key, value, 3)) recipe.delay = {(*v)[0], (*v)[1], (*v)[2]};
            // Feedback must stay below 1 so that each echo is quieter than the one before and the
            // tail dies away.
            reader.require(recipe.delay.time >= 0.0 && recipe.delay.mix >= 0.0 && recipe.delay.feedback >= 0.0 &&
                               recipe.delay.feedback < 1.0,
                           "'delay' is time,feedback,mix with feedback in [0, 1)");
        } else if (key == "lowpass") {
            recipe.lowpass = reader.readNumberSweep(key, value, true);
            reader.require(positive(recipe.lowpass), "'lowpass' cutoff must be above 0 Hz");
        } else if (key == "highpass") {
            recipe.highpass = reader.readNumberSweep(key, value, true);
            reader.require(positive(recipe.highpass), "'highpass' cutoff must be above 0 Hz");
        } else {
            reader.fail(fmt::format("unknown sound option '{}'", key));
        }
    }

    // Gathers the whole line before checking it, so options may come in any order. One line
    // normally adds one layer, but a 'notes' list adds one layer per note.
    void readLayer(const std::vector<std::string_view>& tokens, LineReader& reader) {
        if (!current_) {
            reader.fail("'layer' before any 'sound'");
            return;
        }
        if (tokens.size() < 2) {
            reader.fail("'layer' needs a wave: sine, square, triangle, saw or noise");
            return;
        }
        Layer layer;
        const auto wave = waveNamed(tokens[1]);
        if (!wave) reader.fail(fmt::format("unknown wave '{}'", tokens[1]));
        // An unknown wave falls back to sine so that the remaining options are still read and
        // checked; the error has already been recorded.
        layer.wave = wave.value_or(Wave::Sine);
        // Set before the options are read, so noise is white unless 'freq' replaces the 0. The
        // usual 440 would turn it into sample-and-hold noise.
        if (layer.wave == Wave::Noise) layer.frequency = Sweep::constant(0.0);

        bool linearPitch = false;
        bool hasFrequency = false;
        std::vector<double> notes;
        double noteStep = 0.0;
        for (const auto& [key, value] : options(tokens, reader)) {
            if (key == "freq") {
                hasFrequency = true;
                if (auto sweep = reader.readSweep(key, value, true, frequency)) layer.frequency = *sweep;
            } else if (key == "notes") {
                for (std::string_view note : split(value, ',')) {
                    if (auto hz = frequency(note)) notes.push_back(*hz);
                    else reader.fail(fmt::format("'notes' has a bad note '{}'", note));
                }
            } else if (key == "step") {
                noteStep = reader.readNumber(key, value).value_or(0.0);
            } else if (key == "curve") {
                reader.require(value == "lin" || value == "exp", "'curve' is 'lin' or 'exp'");
                linearPitch = value == "lin";
            } else {
                readLayerOption(key, value, layer, reader);
            }
        }
        // Applied after the loop so that 'curve' works on either side of 'freq'. Halfway through
        // 200>800 the exponential glide is at 400 Hz and the linear one at 500 Hz.
        layer.frequency.exponential = !linearPitch;
        validate(layer, reader);
        // Each note overwrites the layer's frequency below, so a 'freq' given alongside would be
        // silently dropped.
        reader.require(notes.empty() || !hasFrequency, "'notes' and 'freq' cannot both be given");
        reader.require(noteStep >= 0.0, "'step' must not be negative");

        if (notes.empty()) {
            current_->layers.push_back(layer);
            return;
        }
        // A run of notes: the same voice restarted at each step, as in an arpeggio.
        const double firstStart = layer.start;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            layer.frequency = Sweep::constant(notes[i]);
            // Each start is computed from the first one, so rounding does not build up over a long
            // run. With at=0.1 and step=0.05, three notes start at 0.1, 0.15 and 0.2 s. Without a
            // step they all start together, as a chord.
            layer.start = firstStart + noteStep * static_cast<double>(i);
            current_->layers.push_back(layer);
        }
    }

    // Falls back to the layer's present value when a number cannot be read. Ranges are left to
    // validate, which runs once after the last option.
    static void readLayerOption(std::string_view key, std::string_view value, Layer& layer, LineReader& reader) {
        if (key == "at") {
            layer.start = reader.readNumber(key, value).value_or(layer.start);
        } else if (key == "dur") {
            layer.duration = reader.readNumber(key, value).value_or(layer.duration);
        } else if (key == "amp") {
            layer.amplitude = reader.readNumber(key, value).value_or(layer.amplitude);
        } else if (key == "glide") {
            layer.glide = reader.readNumber(key, value).value_or(layer.glide);
        } else if (key == "duty") {
            layer.duty = reader.readNumber(key, value).value_or(layer.duty);
        } else if (key == "fm") {
            layer.fmRatio = reader.readNumber(key, value).value_or(layer.fmRatio);
        } else if (key == "index") {
            layer.fmIndex = reader.readNumberSweep(key, value, false).value_or(layer.fmIndex);
        } else if (key == "order") {
            layer.filterOrder = static_cast<int>(reader.readNumber(key, value).value_or(layer.filterOrder));
        } else if (key == "seed") {
            layer.seed = reader.readSeed(key, value).value_or(layer.seed);
        } else if (key == "lowpass") {
            layer.lowpass = reader.readNumberSweep(key, value, true);
        } else if (key == "highpass") {
            layer.highpass = reader.readNumberSweep(key, value, true);
        } else if (key == "env") {
            if (auto v = reader.readList(key, value, 4)) layer.envelope = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
        } else {
            reader.fail(fmt::format("unknown layer option '{}'", key));
        }
    }

    // The defaults of Layer satisfy these checks, so an option that failed to parse, and was
    // already reported, adds no second message here.
    static void validate(const Layer& layer, LineReader& reader) {
        reader.require(layer.duration > 0.0, "'dur' must be above 0 seconds");
        reader.require(layer.start >= 0.0, "'at' must not be negative");
        reader.require(layer.amplitude >= 0.0, "'amp' must not be negative");
        reader.require(layer.duty > 0.0 && layer.duty < 1.0, "'duty' must be between 0 and 1");
        reader.require(layer.fmRatio >= 0.0, "'fm' must not be negative");
        reader.require(layer.filterOrder >= 1 && layer.filterOrder <= 4, "'order' must be 1 to 4");
        reader.require(positive(layer.lowpass), "'lowpass' cutoff must be above 0 Hz");
        reader.require(positive(layer.highpass), "'highpass' cutoff must be above 0 Hz");
        const Envelope& e = layer.envelope;
        reader.require(e.attack >= 0.0 && e.decay >= 0.0 && e.release >= 0.0 && e.sustain >= 0.0 && e.sustain <= 1.0,
                       "'env' is attack,decay,sustain,release: times not negative, sustain 0..1");
        const bool tonal = layer.wave != Wave::Noise;
        const Sweep& f = layer.frequency;
        // A tonal wave at 0 Hz would not move through its cycle, whereas for noise 0 is meaningful
        // and draws a new value at each sample.
        if (tonal) reader.require(f.from > 0.0 && f.to > 0.0, "'freq' must be above 0 Hz");
        else reader.require(f.from >= 0.0 && f.to >= 0.0, "'freq' of noise must not be negative");
    }

    // Does nothing when no sound is open, which lets run() call it before the first sound and
    // again at the end.
    void finishRecipe() {
        if (!current_) return;
        if (current_->layers.empty()) {
            // Builds a reader for the line of the 'sound' keyword, as the current line belongs to
            // something else by now.
            LineReader(soundLine_, result_.errors).fail(fmt::format("sound '{}' has no layers", current_->name));
        }
        result_.recipes.push_back(std::move(*current_));
        // Moving the recipe out leaves the optional engaged with an emptied record, so it has to
        // be reset to count as closed.
        current_.reset();
    }

    ParseResult result_;
    std::optional<Recipe> current_;
    int soundLine_ = 0;
    std::set<std::string> names_;
};

} // namespace

ParseResult RecipeParser::parse(std::string_view text) { return Parser().run(text); }

// A file that cannot be opened is reported through errors, without a line number, so callers have
// one failure path for both entry points.
ParseResult RecipeParser::parseFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ParseResult failed;
        failed.errors.push_back(fmt::format("cannot open recipe file '{}'", path.string()));
        return failed;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The temporary string lives until parse returns, which is long enough: the result owns its
    // strings and keeps no views into the text.
    return parse(text.str());
}

// Accepts an upper-case letter, at most one '#' or 'b', then an octave from 0 to 9. Anything else
// gives nullopt, which lets frequency() use it as a fallback.
std::optional<double> RecipeParser::noteFrequency(std::string_view note) {
    static const std::map<char, int> semitonesFromC = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                      {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2) return std::nullopt;
    const auto letter = semitonesFromC.find(note[0]);
    if (letter == semitonesFromC.end()) return std::nullopt;
    int semitone = letter->second;
    std::string_view rest = note.substr(1);
    if (rest.front() == '#' || rest.front() == 'b') {
        semitone += rest.front() == '#' ? 1 : -1;
        rest.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    // "C#" passes the length check but has nothing left for the octave, so rest can be empty here.
    // from_chars would accept a minus sign, hence the lower bound.
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() || octave < 0 || octave > 9) {
        return std::nullopt;
    }
    // Counts semitones from A4, with A being 9 above C. "C#6" gives 2 * 12 + 1 - 9 = 16, about
    // 1108.7 Hz. "Cb4" has semitone -1 and gives -10, the same pitch as "B3".
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

} // namespace sfxsynth
