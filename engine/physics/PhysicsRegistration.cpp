// What scene documents can say about bodies and colliders. Descriptions are kept here so the
// physics headers stay free of content code.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace engine {


namespace {
// Constraints are flags: a document gives their sum as a number (FreezeRotation = 112, say).
unsigned constraintFlags(const Rigidbody& body) { return static_cast<unsigned>(body.constraints()); }
void setConstraintFlags(Rigidbody& body, unsigned flags) {
    // 126 is 2+4+8+16+32+64, so bits outside those six are dropped before the cast: 112 (16+32+64)
    // passes unchanged, while 113 also becomes 112.
    body.setConstraints(static_cast<RigidbodyConstraints>(flags & 126u));
}
} // namespace

// Each key is paired with a getter and a setter rather than with the member itself, so Rigidbody
// keeps control over how a value is stored.
void describeType(Fields<Rigidbody>& f) {
    f.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    f.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
    f.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
    f.property("drag", &Rigidbody::drag, &Rigidbody::setDrag);
    f.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
    f.property("interpolation", &Rigidbody::interpolation, &Rigidbody::setInterpolation);
    f.property("continuousCollision", &Rigidbody::continuousCollision, &Rigidbody::setContinuousCollision);
    // Goes through the two helpers above so that the document side sees a plain unsigned number
    // instead of the enum, and the mask applies to what is written.
    f.property("constraints", &constraintFlags, &setConstraintFlags);
}

// Collider is abstract and has no registration of its own below; its keys reach documents through
// the f.base<Collider>() call in each concrete 3D shape.
void describeType(Fields<Collider>& f) {
    f.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    f.property("friction", &Collider::friction, &Collider::setFriction);
    f.property("bounciness", &Collider::bounciness, &Collider::setBounciness);
}

void describeType(Fields<BoxCollider>& f) {
    f.base<Collider>();
    f.property("center", &BoxCollider::center, &BoxCollider::setCenter);
    // The range admits sizes above zero only.
    f.property("size", &BoxCollider::size, &BoxCollider::setSize, Range::above(0));
}

void describeType(Fields<SphereCollider>& f) {
    f.base<Collider>();
    f.property("center", &SphereCollider::center, &SphereCollider::setCenter);
    f.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void describeType(Fields<CapsuleCollider>& f) {
    f.base<Collider>();
    f.property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
    f.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    // Height includes both caps, as in ColliderGeometry: with radius 0.5 and height 2 the straight
    // part is 1 long.
    f.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
}

// The mesh itself has no key here. Unless code calls setSharedMesh, the shape comes from the
// MeshFilter on the same object, so a document only chooses between hull and triangles.
void describeType(Fields<MeshCollider>& f) {
    f.base<Collider>();
    f.property("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

// The shared 2D keys, pulled in by the box and circle through f.base<Collider2D>(). Both setters
// just store the value, which suits a 2D world that reads the colliders afresh at each step.
void describeType(Fields<Collider2D>& f) {
    f.property("offset", &Collider2D::offset, &Collider2D::setOffset);
    f.property("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger);
}

void describeType(Fields<BoxCollider2D>& f) {
    f.base<Collider2D>();
    f.property("size", &BoxCollider2D::size, &BoxCollider2D::setSize, Range::above(0));
}

void describeType(Fields<CircleCollider2D>& f) {
    f.base<Collider2D>();
    f.property("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
}

void describeType(Fields<Rigidbody2D>& f) {
    // The type also affects trigger reports: PhysicsWorld2D needs at least one body of a pair to
    // be other than Static.
    f.property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType);
    f.property("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass);
    f.property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale);
    f.property("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag);
    f.property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag);
    f.property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation);
}

// A plain struct without accessors, so its members are bound directly with field(). This overload
// describes the value type that the "limits" key of HingeJoint2D carries.
void describeType(Fields<JointAngleLimits2D>& f) {
    f.field("min", &JointAngleLimits2D::min);
    f.field("max", &JointAngleLimits2D::max);
}

void describeType(Fields<HingeJoint2D>& f) {
    f.property("anchor", &HingeJoint2D::anchor, &HingeJoint2D::setAnchor);
    f.property("connectedAnchor", &HingeJoint2D::connectedAnchor, &HingeJoint2D::setConnectedAnchor);
    // While this is true the joint takes its world pin from "anchor" when it starts; a document
    // that wants a pin of its own gives "connectedAnchor" and sets this to false.
    f.property("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
               &HingeJoint2D::setAutoConfigureConnectedAnchor);
    f.property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::setUseLimits);
    f.property("limits", &HingeJoint2D::limits, &HingeJoint2D::setLimits);
}

} // namespace engine

// These stand outside the namespace, hence the qualified names. Only concrete components are
// listed: Collider and Collider2D are abstract, and JointAngleLimits2D is a value, not a
// component. The string should stay equal to the class's typeName().
ENGINE_COMPONENT(engine::Rigidbody, "Rigidbody");
ENGINE_COMPONENT(engine::BoxCollider, "BoxCollider");
ENGINE_COMPONENT(engine::SphereCollider, "SphereCollider");
ENGINE_COMPONENT(engine::CapsuleCollider, "CapsuleCollider");
ENGINE_COMPONENT(engine::MeshCollider, "MeshCollider");
ENGINE_COMPONENT(engine::BoxCollider2D, "BoxCollider2D");
ENGINE_COMPONENT(engine::CircleCollider2D, "CircleCollider2D");
ENGINE_COMPONENT(engine::Rigidbody2D, "Rigidbody2D");
ENGINE_COMPONENT(engine::HingeJoint2D, "HingeJoint2D");
