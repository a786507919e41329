/*
 * Takes the child meshes of a root on as frozen fragments, builds the graph of which touch, and
 * frees those that lose their support. Initialisation runs in one go or spread over calls, filling
 * fragments_, bounds_ and flags_ side by side under one index. Afterwards fragments report their
 * state through fragmentChanged(), a lost one schedules a refresh, and refreshConnectivity()
 * searches the graph with the current flags and activates what is cut off. onUpdate() carries on
 * when a release limit left some over.
 */
#include "engine/fracture/FractureRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fracture/FractureSystem.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/MeshCollider.h"
#include "engine/geometry/MeshFilter.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// The box of a mesh's vertices, in the root's space.
FragmentGraph::Box boundsIn(const Transform& root, const Transform& piece, const Mesh& mesh) {
    const glm::mat4 toRoot = root.worldToLocalMatrix() * piece.localToWorldMatrix();
    // Starts inside out, so the first vertex sets both ends; initialiseStep() passes over empty
    // meshes, which would leave it that way.
    FragmentGraph::Box box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& vertex : mesh.vertices) {
        const glm::vec3 point = math::transformPoint(toRoot, vertex);
        box.low = glm::min(box.low, point);
        box.high = glm::max(box.high, point);
    }
    return box;
}

// The mesh's triangles, in the root's space, tagged with the fragment they belong to.
void appendTriangles(const Transform& root, const Transform& piece, const Mesh& mesh, std::uint32_t fragment,
                     FragmentGraphBuilder& into) {
    const glm::mat4 toRoot = root.worldToLocalMatrix() * piece.localToWorldMatrix();
    const auto at = [&](std::uint32_t index) { return math::transformPoint(toRoot, mesh.vertices[index]); };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) continue;
        into.add({at(a), at(b), at(c), fragment});
    }
}

float worldVolume(const FragmentGraph::Box& box, const Transform& root) {
    const glm::vec3 size = (box.high - box.low) * glm::abs(root.lossyScale());
    return size.x * size.y * size.z;
}

} // namespace

void FractureRoot::initialise() {
    while (!initialiseStep(std::numeric_limits<int>::max())) {
    }
}

bool FractureRoot::initialiseStep(int pieces) {
    if (initialised_) {
        log::warn("FractureRoot on '{}' is already initialised", gameObject().name());
        return true;
    }
    if (!initialising_) {
        initialising_ = true;
        FractureSystem::of(world()); // installed now, never from inside another system's pass
        // The pieces are the children as they are now; children added later are not pieces.
        pending_.clear();
        builder_ = FragmentGraphBuilder(contactTolerance);
        // Held as Refs because a child may be destroyed between two steps; it then reads as null
        // and is passed over.
        for (Transform* child : transform().children()) pending_.emplace_back(*child);
        nextPending_ = 0;
    }
    const Transform& rootTransform = transform();
    bool tookSome = false;
    // Skipped children don't add to done, so a step may walk past many of them to fill its quota.
    for (int done = 0; done < pieces && nextPending_ < pending_.size(); ++nextPending_) {
        Transform* child = pending_[nextPending_].get();
        if (!child) continue;
        GameObject& piece = child->gameObject();
        const MeshFilter* filter = piece.getComponent<MeshFilter>();
        if (!filter || !filter->mesh() || filter->mesh()->vertices.empty()) continue;
        Fragment* fragment = piece.getComponent<Fragment>();
        if (!fragment) fragment = &piece.addComponent<Fragment>();
        // Frozen pieces keep the game's colliders; a piece with none gets its hull.
        if (!piece.getComponent<Collider>()) piece.addComponent<MeshCollider>(filter->mesh(), true);
        const FragmentGraph::Box box = boundsIn(rootTransform, *child, *filter->mesh());
        fragment->root_.reset(this);
        // The index has to be set before fragmentChanged() below, which uses it to find the entry
        // in flags_.
        fragment->index_ = static_cast<int>(fragments_.size());
        fragment->present_ = fragment->isActiveAndEnabled();
        // At the default density of 1000, a box of 0.5 by 0.2 by 0.1 gives a mass of 10; the floor
        // covers flat pieces, whose volume is 0.
        fragment->mass_ = fragmentMass > 0 ? fragmentMass : std::max(1e-3f, fragmentDensity * worldVolume(box, rootTransform));
        appendTriangles(rootTransform, *child, *filter->mesh(), static_cast<std::uint32_t>(fragments_.size()), builder_);
        fragments_.emplace_back(fragment);
        bounds_.push_back(box);
        // Starting from 0 means the first fragmentChanged() can set Live but never looks like a
        // loss.
        flags_.push_back(0);
        fragmentChanged(*fragment);
        ++done;
        tookSome = true;
    }
    if (nextPending_ < pending_.size()) return false;
    if (pieces != std::numeric_limits<int>::max()) {
        // Working out which pieces touch starts in a call of its own; each call then searches about
        // as many triangles as it could have taken pieces.
        if (tookSome) return false;
        // With 1200 triangles in 100 fragments a piece stands for 12, so pieces = 5 gives a budget
        // of 60.
        const std::size_t perPiece = fragments_.empty() ? 1 : std::max<std::size_t>(1, builder_.triangleCount() / fragments_.size());
        if (!builder_.search(static_cast<std::size_t>(std::max(pieces, 1)) * perPiece)) return false;
    }
    graph_ = builder_.finish(fragments_.size());
    builder_ = FragmentGraphBuilder();
    pending_ = {};
    initialising_ = false;
    initialised_ = true;
    refreshPending_ = false; // nothing broke yet
    return true;
}

Fragment* FractureRoot::fragment(int index) const {
    if (index < 0 || index >= fragmentCount()) return nullptr;
    return fragments_[static_cast<std::size_t>(index)].get();
}

int FractureRoot::activatedCount() const {
    return static_cast<int>(std::count_if(fragments_.begin(), fragments_.end(),
                                          [](const Ref<Fragment>& each) { return each && each->activated(); }));
}

int FractureRoot::anchoredCount() const {
    return static_cast<int>(std::count_if(fragments_.begin(), fragments_.end(),
                                          [](const Ref<Fragment>& each) { return each && each->anchored(); }));
}

void FractureRoot::fragmentChanged(const Fragment& fragment) {
    // An index of -1, held until a root takes the fragment, becomes a huge size_t and is turned
    // away by the range check.
    const auto index = static_cast<std::size_t>(fragment.index_);
    if (index >= flags_.size()) return;
    const bool live = fragment.present_ && !fragment.activated_;
    const std::uint8_t flags = static_cast<std::uint8_t>((live ? FragmentGraph::Live : 0) |
                                                         (fragment.anchored_ ? FragmentGraph::Anchored : 0));
    if (fragment.anchored_) everAnchored_ = true;
    // Reports that leave Live as it was, such as disabling a fragment that was activated before,
    // ask for no refresh.
    const bool lostOne = (flags_[index] & FragmentGraph::Live) && !live;
    flags_[index] = flags;
    if (lostOne) scheduleRefresh();
}

void FractureRoot::scheduleRefresh() {
    // Fragments freed by a refresh report back here too; they were cut off already, so freeing
    // them needs no second search.
    if (!activateByConnectivity || refreshing_ || refreshPending_) return;
    refreshPending_ = true;
    if (FractureSystem* system = world().system<FractureSystem>())
        system->schedule(*this);
    else
        refreshConnectivity();
}

void FractureRoot::refreshConnectivity() {
    refreshPending_ = false;
    // With no anchor ever set, the search would count each live fragment as cut off and the whole
    // would fall apart.
    if (!initialised_ || !everAnchored_ || !activateByConnectivity) return;
    refreshing_ = true;
    releaseBacklog_ = false;
    lastReleaseFrame_ = world().clock().frameCount;
    int freed = 0;
    // The list is a finished copy, so flags_ may change as fragments activate. With a limit of 10
    // and 25 cut off, this frees 10, 10 and 5 over three frames.
    for (std::uint32_t index : findDisconnected()) {
        if (connectivityReleasesPerFrame > 0 && freed == connectivityReleasesPerFrame) {
            releaseBacklog_ = true;
            break;
        }
        if (Fragment* cut = fragments_[index].get()) {
            cut->activate();
            ++freed;
        }
    }
    refreshing_ = false;
}

void FractureRoot::onUpdate() {
    // The frame test keeps the leftovers out of the frame that released the last batch.
    if (releaseBacklog_ && world().clock().frameCount > lastReleaseFrame_) refreshConnectivity();
}

} // namespace engine
