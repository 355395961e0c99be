// The base of an interface that an add-in implements. The add-in may declare its object unusable, for instance when
// what it stands for has gone away; the holders of such an object then stop calling it.
#pragma once

namespace brelm {

class InterfaceBase {
public:
    virtual ~InterfaceBase() = default;

    bool isInterfaceValid() const { return isInterfaceValid_(); }

protected:
    InterfaceBase() = default;

private:
    virtual bool isInterfaceValid_() const { return true; }
};

}  // namespace brelm
