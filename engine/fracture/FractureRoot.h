#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/fracture/FragmentGraph.h"
#include "engine/fracture/FragmentGraphBuilder.h"

#include <vector>

namespace engine {

class Fragment;

// A breakable whole: initialise() turns each child object with a mesh into a frozen Fragment and
// works out once which fragments touch (share a face: see FragmentGraph). Fragments are freed by an explicit activate(), by an impact
// faster than `impactThreshold`, or (with connectivity on) when no chain of touching frozen
// fragments links them to an anchored one any more: they then activate by themselves in the frame of
// the break (or over the frames after it, with `connectivityReleasesPerFrame`). A root with no
// anchored fragment at all has nothing to lose connection to.
class FractureRoot final : public Component {
public:
    bool activateByImpact = true;
    // Relative speed (units per second) at which a dynamic body's collision frees a fragment.
    float impactThreshold = 5.0f;
    bool activateByConnectivity = true;
    // At most this many fragments freed by connectivity in one frame, the rest in the frames after
    // (0: all in the frame of the break). A side cut off at once can be hundreds of pieces, each given
    // a body, and freeing them together makes one long frame.
    int connectivityReleasesPerFrame = 0;
    // Faces of two fragments this close to one plane, overlapping by more than this across (in the
    // root's space), make them touch.
    float contactTolerance = 0.02f;
    // A fragment's mass is its bounding volume (world units) times this, unless `fragmentMass` is set.
    float fragmentDensity = 1000.0f;
    float fragmentMass = 0.0f;

    // Raised after each fragment's own activation notification.
    Event<Fragment&> fragmentActivated;

    void initialise();
    // The same, spread over calls: each takes on up to `pieces` more pieces (the first call fixes
    // which children are pieces), then the calls after work out which touch, each searching about
    // as many triangles as `pieces` pieces have. True once initialised. While it is under way,
    // pieces already taken are frozen and nothing is freed by connectivity.
    bool initialiseStep(int pieces);
    bool initialised() const { return initialised_; }

    int fragmentCount() const { return static_cast<int>(fragments_.size()); }
    Fragment* fragment(int index) const;
    int activatedCount() const;
    int anchoredCount() const;
    const FragmentGraph& graph() const { return graph_; }
    // A fragment's bounds in the root's space, as measured by initialise().
    const FragmentGraph::Box& fragmentBounds(int index) const { return bounds_.at(static_cast<std::size_t>(index)); }

    // Frees now every fragment cut off from the anchored ones (normally done for you, later in the frame).
    void refreshConnectivity();
    // Which fragments are cut off, without freeing them.
    std::vector<std::uint32_t> findDisconnected() const { return graph_.disconnected(flags_); }

    std::string typeName() const override { return "FractureRoot"; }

protected:
    void onUpdate() override;

private:
    friend class Fragment;
    friend class FractureSystem;
    void fragmentChanged(const Fragment& fragment);
    void scheduleRefresh();
    bool refreshPending() const { return refreshPending_; }

    std::vector<Ref<Fragment>> fragments_;
    std::vector<Ref<Transform>> pending_;
    std::size_t nextPending_ = 0;
    FragmentGraphBuilder builder_;
    bool initialising_ = false;
    std::vector<FragmentGraph::Box> bounds_;
    std::vector<std::uint8_t> flags_;
    FragmentGraph graph_;
    bool initialised_ = false;
    bool everAnchored_ = false;
    bool refreshPending_ = false;
    bool refreshing_ = false;
    bool releaseBacklog_ = false; // cut-off fragments left for the next frame
    long lastReleaseFrame_ = -1;
};

} // namespace engine
