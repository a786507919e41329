/*
 * Queues each finger's contacts and turns the front one into a Touch per frame. Presses, moves and
 * lifts act on the newest contact, while publishFrame() reports the oldest, so quick taps are
 * spread over several frames instead of being lost. An emptied queue is erased from the map, which
 * lets publishFrame() take front() without a check.
 */
#include "engine/input/TouchFeed.h"

namespace engine {

// Null unless the finger's newest contact is still down, which makes moves and lifts of a finger
// that is not down do nothing.
TouchFeed::Contact* TouchFeed::current(int fingerId) {
    const auto found = fingers_.find(fingerId);
    if (found == fingers_.end() || found->second.empty()) return nullptr;
    Contact& newest = found->second.back();
    return newest.ended || newest.canceled ? nullptr : &newest;
}

void TouchFeed::press(int fingerId, glm::vec2 position) {
    std::deque<Contact>& contacts = fingers_[fingerId];
    // A press while still down (a lost lift) starts over; after a lift it is a new contact in line.
    if (!contacts.empty() && !contacts.back().ended && !contacts.back().canceled) contacts.pop_back();
    Contact contact;
    contact.position = position;
    contact.lastReported = position;
    contact.began = true;
    contacts.push_back(contact);
}

// Moves between two frames merge into the last position. Before the first report they just shift
// where the press appears, with no movement shown.
void TouchFeed::move(int fingerId, glm::vec2 position) {
    if (Contact* contact = current(fingerId)) contact->position = position;
}

void TouchFeed::release(int fingerId, glm::vec2 position) {
    if (Contact* contact = current(fingerId)) {
        contact->position = position;
        contact->ended = true;
    }
}

void TouchFeed::release(int fingerId) {
    if (Contact* contact = current(fingerId)) contact->ended = true;
}

void TouchFeed::cancelAll() {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        std::deque<Contact>& contacts = it->second;
        // Only a contact already reported is cancelled; presses not yet shown are simply dropped.
        if (!contacts.empty() && contacts.front().began) contacts.clear();
        if (contacts.empty()) {
            it = fingers_.erase(it);
            continue;
        }
        // Drops the presses queued behind the reported contact, leaving the one that
        // publishFrame() will show as cancelled and then remove.
        contacts.resize(1);
        contacts.front().canceled = true;
        ++it;
    }
}

// Follows the input as it arrives, so it is already true after press(), before any frame has shown
// the touch.
bool TouchFeed::isDown(int fingerId) const {
    const auto found = fingers_.find(fingerId);
    if (found == fingers_.end() || found->second.empty()) return false;
    const Contact& newest = found->second.back();
    return !newest.ended && !newest.canceled;
}

Touch TouchFeed::report(int fingerId, Contact& contact) {
    Touch touch;
    touch.fingerId = fingerId;
    touch.position = contact.position;
    touch.deltaPosition = contact.began ? glm::vec2(0.0f) : contact.position - contact.lastReported;
    // The order of these tests matters: a contact that has both begun and ended reports its press
    // now and its lift at the next call.
    if (contact.canceled)
        touch.phase = TouchPhase::Canceled;
    else if (contact.began)
        touch.phase = TouchPhase::Began; // a press and release within one frame still shows the press
    else if (contact.ended)
        touch.phase = TouchPhase::Ended;
    else
        touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    // The next frame's movement is measured from here: reported at x 100 and then moved to 130
    // gives a delta of 30.
    contact.lastReported = contact.position;
    return touch;
}

void TouchFeed::publishFrame() {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        std::deque<Contact>& contacts = it->second;
        Contact& shown = contacts.front();
        touches.push_back(report(it->first, shown));
        // Must be worked out before `began` is cleared, or a tap within one frame would vanish
        // without its Ended. Pressed and lifted before frame 1, it shows Began in frame 1 and
        // Ended in frame 2; a second queued tap begins in frame 3.
        const bool gone = (shown.ended && !shown.began) || shown.canceled;
        shown.began = false;
        if (gone) contacts.pop_front();
        it = contacts.empty() ? fingers_.erase(it) : std::next(it);
    }
    // Published even when empty, so that last frame's touches do not linger.
    Input::setTouches(std::move(touches));
}

} // namespace engine
