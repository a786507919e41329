// Frame cost of the real GL path (SDL's off-screen driver on Mesa): a 50,000-voxel monster drawn as
// face-culled chunk meshes, on water, with a HUD. Counters report draw calls and triangles per frame.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSetup.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace engine;

constexpr int kChunk = 16;

// A body, a head and four limbs of voxels, about 50,000 of them.
struct VoxelMonster {
    glm::ivec3 size{56, 76, 44};
    // One byte per cell, 56 * 76 * 44 = 187,264 in all, with 0 for empty. The numbers repeat those
    // in size, so change both together.
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(static_cast<std::size_t>(56 * 76 * 44));
    int count = 0;

    // Positions outside the grid count as empty, so callers can ask for neighbours without
    // checking, and voxels on the border get their outer faces. In the array x runs fastest, then
    // z, then y: (1, 2, 3) is at (2 * 44 + 3) * 56 + 1 = 5097.
    bool at(int x, int y, int z) const {
        if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) return false;
        return cells[static_cast<std::size_t>((y * size.z + z) * size.x + x)] != 0;
    }
    // Unlike at(), this does not check the range, so the coordinates must lie inside the grid.
    // Filling a cell twice counts it once.
    void set(int x, int y, int z) {
        auto& cell = cells[static_cast<std::size_t>((y * size.z + z) * size.x + x)];
        count += cell == 0;
        cell = 1;
    }
    VoxelMonster() {
        // This is an ellipsoid test: the offset from the centre is divided by the radii, and a
        // squared length of at most 1 is inside. A radius of zero would divide by zero.
        const auto inside = [](glm::vec3 p, glm::vec3 c, glm::vec3 r) {
            const glm::vec3 d = (p - c) / r;
            return glm::dot(d, d) <= 1.0f;
        };
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z)
                for (int x = 0; x < size.x; ++x) {
                    // The half moves the test point from the cell's corner to its middle.
                    const glm::vec3 p(x + 0.5f, y + 0.5f, z + 0.5f);
                    const bool body = inside(p, {28, 35, 22}, {23, 21, 19});
                    const bool head = inside(p, {28, 64, 22}, {12, 10, 11});
                    const bool legs = inside(p, {16, 9, 22}, {6, 12, 6}) || inside(p, {40, 9, 22}, {6, 12, 6});
                    const bool arms = inside(p, {5, 40, 22}, {5, 15, 6}) || inside(p, {51, 40, 22}, {5, 15, 6});
                    if (body || head || legs || arms) set(x, y, z);
                }
    }
    Color colorOf(int x, int y, int z) const {
        // The remainder runs from 0 to 6, so the shade lies between 0.85 and 1. Cell (0, 0, 1)
        // gives 5 and a shade of 0.975. The result depends on position alone, so repeated meshing
        // gives the same colours.
        const float shade = 0.85f + 0.15f * static_cast<float>((x * 7 + y * 13 + z * 5) % 7) / 6.0f;
        return y > 53 ? Color{0.55f * shade, 0.75f * shade, 0.35f * shade, 1} : Color{0.42f * shade, 0.62f * shade, 0.30f * shade, 1};
    }
};

// One mesh per 16³ chunk with only the faces that border empty cells (neighbouring chunks included).
std::vector<std::shared_ptr<Mesh>> chunkMeshes(const VoxelMonster& monster) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    // The monster is centred in x and z, while y keeps its zero at the feet: the origin is (-28,
    // 0, -22) in voxels.
    const glm::vec3 origin = -glm::vec3(monster.size) * 0.5f * glm::vec3(1, 0, 1);
    // The grid splits into 4 * 5 * 3 = 60 chunks. Its sides are not multiples of 16, so the inner
    // loops clip the last chunk: in x it covers 48 to 55.
    for (int cy = 0; cy < monster.size.y; cy += kChunk)
        for (int cz = 0; cz < monster.size.z; cz += kChunk)
            for (int cx = 0; cx < monster.size.x; cx += kChunk) {
                auto mesh = std::make_shared<Mesh>("chunk");
                for (int y = cy; y < std::min(cy + kChunk, monster.size.y); ++y)
                    for (int z = cz; z < std::min(cz + kChunk, monster.size.z); ++z)
                        for (int x = cx; x < std::min(cx + kChunk, monster.size.x); ++x) {
                            if (!monster.at(x, y, z)) continue;
                            std::uint8_t faces = 0;
                            // Neighbours are looked up in the whole monster, not in the chunk, so
                            // no hidden faces appear where two chunks meet.
                            if (!monster.at(x + 1, y, z)) faces |= FaceRight;
                            if (!monster.at(x - 1, y, z)) faces |= FaceLeft;
                            if (!monster.at(x, y + 1, z)) faces |= FaceTop;
                            if (!monster.at(x, y - 1, z)) faces |= FaceBottom;
                            if (!monster.at(x, y, z + 1)) faces |= FaceFront;
                            if (!monster.at(x, y, z - 1)) faces |= FaceBack;
                            if (faces)
                                appendBox(*mesh, (origin + glm::vec3(x, y, z) + 0.5f) * 0.25f, glm::vec3(0.11f),
                                          monster.colorOf(x, y, z), faces);
                        }
                // A chunk that is empty, or whose voxels are all enclosed, has no faces and would
                // cost a draw call for nothing.
                if (mesh->indices.empty()) continue;
                mesh->markChanged();
                meshes.push_back(std::move(mesh));
            }
    return meshes;
}

struct Scene {
    // The window is declared before the world so that it is destroyed after it; the world's render
    // systems are given a plain pointer to it.
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
    int monsterChunks = 0;
    std::size_t monsterTriangles = 0;

    // Call build() only after this returns true. On failure the world may be missing, or may exist
    // without a usable GPU.
    bool open(int width, int height) {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window opens. The final 1 replaces a value that is already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Input::setScreenSize(width, height);
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        // With vsync on, swapBuffers() could wait for the display, and that wait would fall inside
        // the timed section.
        options.vsync = false;
        window = Window::open(options);
        if (!window) return false;
        world = std::make_unique<World>();
        render = &installRenderSystems(*world, window.get());
        return render->hasGpu();
    }

    void build() {
        GameObject& camera = GameObject::create("Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition({0, 10, -26});
        camera.transform().lookAt(glm::vec3(0, 8, 0));
        camera.addComponent<Camera>().backgroundColor = Color::fromHex(0x8CC8EC);
        GameObject& sun = GameObject::create("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        sun.addComponent<Light>();
        GameObject::create("Water").addComponent<WaterSurface>();

        const auto material = Material::create(Color::white());
        GameObject& monster = GameObject::create("Monster");
        // The vertices already hold their place within the whole monster, so the chunk objects
        // need no offset of their own.
        for (const auto& mesh : chunkMeshes(VoxelMonster())) {
            GameObject& chunk = GameObject::create("Chunk");
            chunk.transform().setParent(&monster.transform(), false);
            chunk.addComponent<MeshFilter>(mesh);
            chunk.addComponent<MeshRenderer>(material);
            ++monsterChunks;
            // The total is kept apart from the renderer's own statistics, so the monster's share
            // can be told from that of the water and the HUD.
            monsterTriangles += mesh->triangleCount();
        }

        Canvas& canvas = GameObject::create("HUD").addComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            GameObject& label = GameObject::create("Label");
            label.transform().setParent(&canvas.transform(), false);
            RectTransform& rect = ensureRectTransform(label);
            rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
            // The four labels stack downwards from the top centre, at -100, -220, -340 and -460.
            rect.anchoredPosition = {0, -100.0f - 120.0f * i};
            rect.sizeDelta = {900, 100};
            label.addComponent<Text>().text = "Health 1250  Ammo 12";
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& panel = GameObject::create("Panel");
            panel.transform().setParent(&canvas.transform(), false);
            RectTransform& rect = ensureRectTransform(panel);
            rect.anchoredPosition = {-300.0f + 300.0f * i, -700};
            rect.sizeDelta = {250, 250};
            panel.addComponent<Image>().color = Color{0, 0, 0, 0.4f};
        }
        world->frame(1.0 / 60.0); // uploads and shader compilation out of the measured loop
    }
};

void MonsterFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no GL context (SDL off-screen driver)");
        return;
    }
    scene.build();
    double milliseconds = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.world->frame(1.0 / 60.0);
        // Waiting for the GPU makes the time cover the drawing, not just issuing the commands.
        scene.render->backend()->waitIdle();
        scene.window->swapBuffers();
        // This private clock covers the frame, the wait and the swap, the same span as the loop
        // body, and feeds frameMs below.
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    const RenderStats& stats = scene.render->stats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["monsterDraws"] = scene.monsterChunks;
    state.counters["monsterTriangles"] = static_cast<double>(scene.monsterTriangles);
    state.counters["frameMs"] = frames ? milliseconds / frames : 0;
}
// Real time is used because waiting for the GPU need not consume CPU time on this thread. The
// second size has four times the pixels of the first with the same scene, which separates the cost
// of pixels from that of geometry.
BENCHMARK(MonsterFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

void MonsterChunkMeshing(benchmark::State& state) {
    // The voxels are filled once, outside the loop, so the timing covers building the meshes and
    // freeing them.
    const VoxelMonster monster;
    std::size_t triangles = 0;
    for (auto _ : state) {
        const auto meshes = chunkMeshes(monster);
        // Resetting in each pass makes the counter report the triangles of one monster, not a sum
        // over iterations.
        triangles = 0;
        for (const auto& mesh : meshes) triangles += mesh->triangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["voxels"] = monster.count;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(MonsterChunkMeshing)->Unit(benchmark::kMillisecond);

} // namespace
