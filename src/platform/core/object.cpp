/*
 * Numbers objects from 1 and clears their shared life flag on destruction.
 */
#include "platform/core/object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), life_(std::make_shared<Liveness>()) {}
Object::~Object() { life_->alive = false; }

}  // namespace eng
