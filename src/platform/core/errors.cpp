/*
 * Turns a bad index or the exception being handled into text.
 */
#include "platform/core/errors.h"

#include <exception>

namespace eng {

void ThrowIndex(long index, std::size_t size) {
  throw IndexOutOfRange("index " + std::to_string(index) + " is outside 0.." +
                        std::to_string(long(size) - 1));
}

std::string CurrentExceptionText() {
  try {
    // With no exception being handled, this rethrow ends in std::terminate.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace eng
