/*
 * Simulates particles on the CPU and rebuilds them into a single mesh for drawing. simulate()
 * first settles a pending automatic start, then emits scheduled bursts and the continuous rate,
 * and last moves, ages and removes particles. New particles all pass through emit() and emitOne(),
 * which apply the random seed and the particle limit. collectDraws() reads the surviving particles
 * and writes world-space vertices, whichever space they are simulated in.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLayout.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

std::shared_ptr<Texture> softDot() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int size = 64;
        Bitmap image;
        image.width = image.height = size;
        image.pixels.resize(size * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixel centres map to the range -1 to 1: with 64 pixels, x = 0 gives about -0.984
                // and x = 63 about 0.984, so the dot is symmetric.
                const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / float(size) * 2.0f - 1.0f;
                const float falloff = math::clamp01(1.0f - glm::length(d));
                std::uint8_t* p = image.at(x, y);
                p[0] = p[1] = p[2] = 255;
                // Smoothstep flattens the fade at both the centre and the rim; a falloff of 0.5
                // gives 0.5, stored as 127.
                p[3] = static_cast<std::uint8_t>(falloff * falloff * (3 - 2 * falloff) * 255.0f);
            }
        }
        return std::make_shared<Texture>(std::move(image), "particle");
    }();
    return dot;
}

} // namespace

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    ActiveList<ParticleSystem>::add(*this);
    // Decided at the first update, so fields set right after adding the component still count.
    awakePending_ = true;
}

void ParticleSystem::onDisable() {
    Renderer::onDisable();
    ActiveList<ParticleSystem>::remove(*this);
}

void ParticleSystem::play(bool withChildren) {
    awakePending_ = false;
    // A system that is already playing keeps its clock and its emission remainder; only a stopped
    // one starts again from zero.
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
        playing_ = true;
        // The window excludes its lower end, so it has to start below zero to include a burst at
        // time 0.
        emitScheduled(-1.0f, 0.0f); // bursts at time zero
    }
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().getComponentsInChildren<ParticleSystem>())
        if (child != this) child->play(false);
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    awakePending_ = false;
    playing_ = false;
    if (clearParticles) particles_.clear();
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().getComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->stop(false, clearParticles);
}

void ParticleSystem::clear(bool withChildren) {
    particles_.clear();
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().getComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->clear(false);
}

void ParticleSystem::emit(int count) {
    // Each system draws from its own generator so effects never disturb the game's random sequence.
    if (!seeded_) {
        // Seeding waits for the first emission and depends on the instance id, so systems with
        // different ids get different sequences.
        random_.seed(instanceId() * 0x9E3779B97F4A7C15ull + 1);
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) emitOne();
}

glm::vec3 ParticleSystem::emissionDirection(glm::vec3& offset) {
    offset = glm::vec3(0.0f);
    if (shape == ParticleShape::Sphere) {
        glm::vec3 d;
        // Points are drawn in a cube and kept only inside the unit ball, which makes directions
        // uniform instead of favouring the cube's corners. Very short vectors are redrawn because
        // normalising them would divide by almost zero.
        do d = glm::vec3(random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f), random_.range(-1.0f, 1.0f));
        while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
        d = glm::normalize(d);
        offset = d * radius * random_.value();
        return d;
    }
    if (shape == ParticleShape::Point) return {0, 0, 1};
    // Cone around +z: uniform over the spherical cap.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)));
    // Equal steps in cosine cover equal areas of the cap. For a 60 degree cone cosMax is 0.5, and
    // a random value of 0.5 gives cosTheta 0.75, about 41 degrees from the axis.
    const float cosTheta = math::lerpUnclamped(1.0f, cosMax, random_.value());
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.value() * 6.2831853f;
    // The square root spreads start points evenly over the disc: a random value of 0.25 lands at
    // half the radius. Sharing phi with the direction makes particles lean outwards from where
    // they start.
    const float r = radius * std::sqrt(random_.value());
    offset = {std::cos(phi) * r, std::sin(phi) * r, 0.0f};
    return {std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, cosTheta};
}

void ParticleSystem::emitOne() {
    // Particles over the limit are dropped, not postponed.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    glm::vec3 offset;
    const glm::vec3 direction = emissionDirection(offset);
    // The lower bound keeps age / lifetime in collectDraws() free of a division by zero.
    p.lifetime = std::max(0.001f, startLifetime.sample(random_));
    p.size = startSize.sample(random_);
    p.color = randomBetweenColors ? Color::lerp(startColor, startColorAlternative, random_.value()) : startColor;
    const float speed = startSpeed.sample(random_);
    // World particles are converted once at birth, so they stay behind when the object moves;
    // local ones are converted at each draw and follow it.
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        p.position = t.transformPoint(offset);
        p.velocity = t.transformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    if (renderMode == ParticleRenderMode::Mesh) {
        p.rotation = math::euler(random_.range(0.0f, 360.0f), random_.range(0.0f, 360.0f), random_.range(0.0f, 360.0f));
        p.spin = {random_.range(-180.0f, 180.0f), random_.range(-180.0f, 180.0f), random_.range(-180.0f, 180.0f)};
    }
    particles_.push_back(p);
}

void ParticleSystem::emitScheduled(float previousTime, float currentTime) {
    // The window is open below and closed above, so a burst on the boundary between two steps
    // fires in just one of them.
    for (const ParticleBurst& burst : bursts)
        if (burst.time > previousTime && burst.time <= currentTime) emit(burst.count);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) return;
    if (awakePending_) {
        awakePending_ = false;
        // Children are left out because each system has its own pending flag and playOnAwake
        // setting.
        if (playOnAwake) play(false);
    }
    if (playing_) {
        float previous = time_;
        time_ += dt;
        const float cycle = std::max(duration, 0.001f);
        // One pass per cycle touched by this step. With a cycle of 1, time 0.9 and dt 0.3, the
        // first pass covers 0.9 to 1.0, then time wraps to 0.2 and the second covers 0 to 0.2.
        while (true) {
            const float end = std::min(time_, cycle);
            emitScheduled(previous, end);
            if (time_ < cycle || !looping) break;
            time_ -= cycle; // next cycle: bursts fire again
            previous = -1e-6f;
        }
        if (looping || time_ < cycle) {
            // The fraction is carried over so low rates survive short frames: rate 10 with dt 0.25
            // owes 2.5, emits 2 and keeps 0.5, and the next step emits 3.
            emitDebt_ += rateOverTime * dt;
            const int count = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(count);
            emit(count);
        }
    }

    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Drag 0.5 with dt 0.1 keeps 0.95 of the velocity. The clamp stops a large drag or a long step
    // from reversing it.
    const float damping = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        if (p.spin != glm::vec3(0.0f)) p.rotation = p.rotation * math::euler(p.spin * dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A one-shot system counts as playing until its last particle is gone, even though emission
    // ended earlier.
    if (playing_ && !looping && time_ >= duration && particles_.empty()) playing_ = false;
}

const Material& ParticleSystem::drawMaterial() {
    if (material) return *material;
    if (!defaultMaterial_) {
        defaultMaterial_ = Material::transparent(Color::white(), ShaderKind::Unlit);
        defaultMaterial_->texture = softDot();
        defaultMaterial_->doubleSided = true;
    }
    return *defaultMaterial_;
}

void ParticleSystem::collectDraws(const Camera& camera, std::vector<DrawItem>& out) {
    if (particles_.empty()) return;
    mesh_.clear();
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
    const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        const float size = p.size * math::lerpUnclamped(1.0f, endSizeMultiplier, life);
        Color color = p.color;
        // At life 0.8 the factor is 0.6; up to two thirds of life it stays at 1.
        if (fadeOut) color.a *= math::clamp01((1.0f - life) * 3.0f);
        const glm::vec3 center = local ? math::transformPoint(toWorld, p.position) : p.position;
        if (renderMode == ParticleRenderMode::Mesh && particleMesh) {
            const std::size_t first = mesh_.vertices.size();
            mesh_.append(*particleMesh, math::trs(center, p.rotation, glm::vec3(size)));
            // A source mesh without colours adds none, so the gap is filled with white, which the
            // tint below turns into the particle's own colour. Starting at `first` leaves earlier
            // particles untinted by this one.
            if (mesh_.colors.size() < mesh_.vertices.size()) mesh_.colors.resize(mesh_.vertices.size(), Color::white());
            for (std::size_t i = first; i < mesh_.colors.size(); ++i) {
                Color& c = mesh_.colors[i];
                c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
            }
            continue;
        }
        const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const glm::vec3 corners[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
        appendQuad(mesh_, corners, {0, 0, 1, 1}, color);
    }
    mesh_.markChanged();
    DrawItem item = itemFor(mesh_, drawMaterial());
    // The vertices are already in world space; the object's matrix would move them a second time.
    item.model = glm::mat4(1.0f);
    out.push_back(item);
}

} // namespace engine
