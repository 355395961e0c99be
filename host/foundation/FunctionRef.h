// A reference to something callable, for parameters: it neither owns nor allocates, and must not outlive the call.
#pragma once

#include <type_traits>
#include <utility>

namespace brelm {

template <class Signature>
class FunctionRef;

template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<Result, F&, Args...>)
        FunctionRef(F&& callable)
        : m_callable((void*)&callable), m_call([](void* target, Args... args) -> Result {
              return static_cast<Result>((*(std::remove_reference_t<F>*)target)(std::forward<Args>(args)...));
          }) {}

    Result operator()(Args... args) const { return m_call(m_callable, std::forward<Args>(args)...); }

private:
    void* m_callable;
    Result (*m_call)(void*, Args...);
};

}  // namespace brelm
