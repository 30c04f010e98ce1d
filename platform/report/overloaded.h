#pragma once

namespace zul {

// Combines lambdas into one visitor for std::visit.
template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

} // namespace zul
