// what() mirrors description() so errors print usefully where only std::exception is known.
#include "LorvaneCore/foundation/Error.h"

namespace lorvane {

const char* Error::what() const noexcept {
    if (whatText_.empty()) {
        try {
            whatText_ = description();
        } catch (...) {
            return "lorvane::Error";
        }
    }
    return whatText_.c_str();
}

}  // namespace lorvane
