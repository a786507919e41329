/*
 * Supplies the components, enums and records that content tests fill from documents. Each
 * described type has a static describe that ties a document key to a member, and may add a range,
 * a count or a rule between fields; the expected error messages quote these keys, so renaming one
 * affects the tests. Holder wraps Everything in a component, which is how a document reaches the
 * nested records. Probe also keeps evidence of what ran: its hooks write to the shared journal,
 * and some of its methods write to its own calls list.
 */
#pragma once
// Component and record types the content tests build documents from (registered as "Test...").
#include "engine/content/ContentEvent.h"
#include "engine/content/ContentEventOf.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace contenttest {

// Every probe writes its hooks here: "create:name", "enable:name", "start:name".
std::vector<std::string>& journal();

// The defaults keep the limits given in describe: percent is 0, every extent axis is 1, picks has
// one entry and low equals high. A new default has to keep them too.
class Probe : public engine::Component {
public:
    std::string label;
    int count = 0;
    float speed = 1.0f;
    int percent = 0;              // a field with a natural range
    std::vector<int> layers;      // a list whose every element has one
    glm::vec3 extent{1.0f};       // every axis above zero
    std::vector<int> picks{1};    // one to three entries
    int low = 0;                  // never above high
    int high = 0;
    engine::Ref<engine::GameObject> other;
    // Needs a Probe on the object referred to: "#b" fails if b has none, and "#b/Transform" fails
    // because it names another type.
    engine::Ref<Probe> peer;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> group;
    engine::ContentEvent fired;
    engine::ContentEventOf<int> counted;
    // Belongs to one probe, unlike journal(), and is missing from describe, so no document can
    // fill it.
    std::vector<std::string> calls;
    // Private state no description names: a copy does not get it.
    int scratch = 0;

    void Ping() { calls.push_back("Ping"); }
    // A binding to this method must supply an integer "argument". With 5 it sets count to 5 and
    // records "SetCount 5".
    void SetCount(int value) {
        count = value;
        calls.push_back("SetCount " + std::to_string(value));
    }
    void SetLabel(const std::string& text) { label = text; }
    void Follow(engine::Ref<engine::GameObject> target) { other = target; }
    // Lets a test see what becomes of an exception that leaves a bound method.
    void Fail() { throw std::runtime_error("probe failure"); }
    // Removes the object, and this component with it, while the method is still running, so no
    // member may be used after the call.
    void DestroyObjectNow() { engine::destroyImmediate(gameObject()); }

    static void describe(engine::Fields<Probe>& f) {
        f.field("label", &Probe::label);
        f.field("count", &Probe::count);
        f.field("speed", &Probe::speed);
        // Both ends are allowed: 100 passes and 101 is refused.
        f.field("percent", &Probe::percent, engine::Range{0, 100});
        // The range applies to each element, not to the list's length: [8,-1] fails because of -1.
        f.field("layers", &Probe::layers, engine::Range{0, 31});
        // The bound itself is excluded and every axis counts, so [1,0,1] fails.
        f.field("extent", &Probe::extent, engine::Range::above(0));
        // Limits the number of entries, not their values: [] and [1,2,3,4] are both refused.
        f.field("picks", &Probe::picks, engine::Count{1, 3});
        f.field("low", &Probe::low);
        f.field("high", &Probe::high);
        // Compares two fields, so it needs the whole probe. A failure is reported under high even
        // if the document gave only low: low 3 against the default high of 0 fails, while equal
        // values pass.
        f.check("high", "must not be below low", [](const Probe& probe) { return probe.high >= probe.low; });
        f.field("other", &Probe::other);
        f.field("peer", &Probe::peer);
        f.field("anchor", &Probe::anchor);
        f.field("group", &Probe::group);
        f.field("fired", &Probe::fired);
        f.field("counted", &Probe::counted);
        // Documents can bind only to methods listed here, by the quoted name; "Pong" is refused.
        f.method("Ping", &Probe::Ping);
        f.method("SetCount", &Probe::SetCount);
        f.method("SetLabel", &Probe::SetLabel);
        f.method("Follow", &Probe::Follow);
        f.method("Fail", &Probe::Fail);
        f.method("DestroyObjectNow", &Probe::DestroyObjectNow);
    }

protected:
    void onCreate() override { journal().push_back("create:" + gameObject().name()); }
    void onEnable() override { journal().push_back("enable:" + gameObject().name()); }
    void onStart() override { journal().push_back("start:" + gameObject().name()); }
};

// A derived type: its description starts with the base's.
class LoudProbe : public Probe {
public:
    float volume = 0.5f;
    static void describe(engine::Fields<LoudProbe>& f) {
        // Brings in Probe's rules along with its fields, so a LoudProbe with low 1 and the default
        // high of 0 is refused as well.
        f.base<Probe>();
        f.field("volume", &LoudProbe::volume);
    }
};

// Documents use the names in the table below. An unknown name such as "Warp" is refused, and so is
// a number that matches no value, such as 99.
enum class Speed { Slow, Medium, Fast };
ENGINE_ENUM(Speed, {{"Slow", Speed::Slow}, {"Medium", Speed::Medium}, {"Fast", Speed::Fast}});
enum class Lane { Left = -1, Middle = 0, Right = 1 }; // no names: read and written as numbers
ENGINE_ENUM_NUMBERS(Lane);

struct Voxel {
    glm::vec3 ParentPosition{0.0f};
    glm::vec3 Position{0.0f};
    std::vector<glm::vec2> UV;
    bool active = false;
    static void describe(engine::Fields<Voxel>& f) {
        f.field("ParentPosition", &Voxel::ParentPosition);
        f.field("Position", &Voxel::Position);
        f.field("UV", &Voxel::UV);
        f.field("active", &Voxel::active);
    }
};

// Puts lists inside lists of records: chunks hold voxels, and each voxel holds its own UV list.
struct Chunk {
    std::vector<Voxel> voxelData;
    static void describe(engine::Fields<Chunk>& f) { f.field("voxelData", &Chunk::voxelData); }
};

// One field of every kind the codecs support.
struct Everything {
    bool flag = false;
    int number = 0;
    unsigned count = 0;
    std::int64_t big = 0;
    float real = 0;
    double precise = 0;
    std::string text;
    Speed speed = Speed::Slow;
    Lane lane = Lane::Middle;
    glm::vec2 flat{0.0f};
    glm::vec3 point{0.0f};
    glm::vec4 four{0.0f};
    // GLM's constructor takes w first by default, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    std::vector<int> numbers;
    // std::vector<bool> packs its elements into bits and returns proxies instead of bool&, so code
    // that reads list elements by reference doesn't work for it.
    std::vector<bool> switches;
    std::array<float, 3> triple{};
    std::optional<int> maybe;
    Voxel voxel;
    std::vector<Chunk> chunks;
    std::shared_ptr<engine::TextAsset> notes;
    std::shared_ptr<engine::Template> spawn;

    static void describe(engine::Fields<Everything>& f) {
        f.field("flag", &Everything::flag);
        f.field("number", &Everything::number);
        f.field("count", &Everything::count);
        f.field("big", &Everything::big);
        f.field("real", &Everything::real);
        f.field("precise", &Everything::precise);
        f.field("text", &Everything::text);
        f.field("speed", &Everything::speed);
        f.field("lane", &Everything::lane);
        f.field("flat", &Everything::flat);
        f.field("point", &Everything::point);
        f.field("four", &Everything::four);
        f.field("turn", &Everything::turn);
        f.field("tint", &Everything::tint);
        f.field("numbers", &Everything::numbers);
        f.field("switches", &Everything::switches);
        f.field("triple", &Everything::triple);
        f.field("maybe", &Everything::maybe);
        f.field("voxel", &Everything::voxel);
        f.field("chunks", &Everything::chunks);
        f.field("notes", &Everything::notes);
        f.field("spawn", &Everything::spawn);
    }
};

// A component holding a record, so documents reach every codec.
class Holder : public engine::Component {
public:
    // The key becomes the first part of an error path, as in 'values.point'.
    Everything values;
    static void describe(engine::Fields<Holder>& f) { f.field("values", &Holder::values); }
};

} // namespace contenttest
