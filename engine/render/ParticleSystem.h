#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

// A value that is either constant or drawn uniformly between two bounds for each particle.
struct MinMaxFloat {
    float min = 1.0f;
    float max = 1.0f;

    static MinMaxFloat constant(float value) { return {value, value}; }
    static MinMaxFloat between(float low, float high) { return {low, high}; }
    bool isConstant() const { return min == max; }
    float constantMax() const { return std::max(min, max); }
    float sample(Rng& random) const { return isConstant() ? min : random.range(min, max); }
};
void describeType(Fields<MinMaxFloat>& fields); // in RenderRegistration.cpp

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 10;
};
void describeType(Fields<ParticleBurst>& fields); // in RenderRegistration.cpp

enum class ParticleSpace { Local, World };
ENGINE_ENUM(ParticleSpace, {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
enum class ParticleShape { Point, Cone, Sphere };
ENGINE_ENUM(ParticleShape, {{"Point", ParticleShape::Point}, {"Cone", ParticleShape::Cone},
                            {"Sphere", ParticleShape::Sphere}});
enum class ParticleRenderMode { Billboard, Mesh };
ENGINE_ENUM(ParticleRenderMode, {{"Billboard", ParticleRenderMode::Billboard}, {"Mesh", ParticleRenderMode::Mesh}});

// CPU particles: emission over time and in bursts, a start lifetime, speed, size and colour per
// particle, gravity, fading and shrinking over life. Billboards face the camera; in mesh mode every
// particle is a copy of `particleMesh` drawn with `material` (all particles in one draw either way).
class ParticleSystem final : public Renderer {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 spin{0.0f}; // degrees per second
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    // Main.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true; // starts playing at the first update after it is enabled
    MinMaxFloat startLifetime = MinMaxFloat::constant(1.0f);
    MinMaxFloat startSpeed = MinMaxFloat::constant(5.0f);
    MinMaxFloat startSize = MinMaxFloat::constant(1.0f);
    Color startColor = Color::white();
    Color startColorAlternative = Color::white(); // each particle picks between the two
    bool randomBetweenColors = false;
    float gravityModifier = 0.0f;                 // × 9.81 m/s² downwards
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::World;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: emit along +z of the object.
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.0f;
    float radius = 0.1f;
    // Over lifetime.
    bool fadeOut = true;          // alpha falls to zero over the last third of life
    float endSizeMultiplier = 1.0f;
    float drag = 0.0f;            // fraction of speed lost per second
    // Rendering.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> particleMesh;
    std::shared_ptr<Material> material; // null: a soft round sprite, alpha blended

    void play(bool withChildren = true);
    // Stops emitting; particles alive live on unless `clear`.
    void stop(bool withChildren = true, bool clear = false);
    void clear(bool withChildren = true);
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances the simulation (the render system calls it once a frame with scaled time).
    void simulate(float deltaTime);

    void collectDraws(const Camera& camera, std::vector<DrawItem>& out) override;
    Bounds worldBounds() const override { return {}; }
    bool cullable() const override { return false; }
    std::string typeName() const override { return "ParticleSystem"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void emitOne();
    void emitScheduled(float previousTime, float currentTime);
    glm::vec3 emissionDirection(glm::vec3& offset);
    const Material& drawMaterial();

    std::vector<Particle> particles_;
    Rng random_{0};
    bool seeded_ = false;
    bool playing_ = false;
    bool awakePending_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    Mesh mesh_{"Particles"};
    std::shared_ptr<Material> defaultMaterial_;
};
void describeType(Fields<ParticleSystem>& fields); // in RenderRegistration.cpp

} // namespace engine
