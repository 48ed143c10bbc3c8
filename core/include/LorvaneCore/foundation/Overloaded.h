// Builds one visitor from several lambdas, for std::visit over the variants of case values.
#pragma once

namespace lorvane {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace lorvane
