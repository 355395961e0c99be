// The points that some connection types ask the user to place besides the members, such as where a stiffener sits.
// A placed point keeps one GUID for its life; the steel fabrication model knows the point's object by it.
#pragma once

#include "foundation/GUIDvalue.h"
#include "foundation/PersistentClass.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

class ConnectionInputPoint {
public:
    static const PersistentClass<ConnectionInputPoint> kClass;

    /// At the origin, with a new GUID.
    ConnectionInputPoint() : ConnectionInputPoint(XYZ{}) {}
    /// With a new GUID.
    explicit ConnectionInputPoint(const XYZ& point) : m_point(point), m_id(GUIDvalue::generate()) {}
    ConnectionInputPoint(const XYZ& point, const GUIDvalue& id) : m_point(point), m_id(id) {}

    const XYZ& getPoint() const { return m_point; }
    void setPoint(const XYZ& point) { m_point = point; }
    const GUIDvalue& getId() const { return m_id; }
    void setId(const GUIDvalue& id) { m_id = id; }

    bool operator==(const ConnectionInputPoint&) const = default;

private:
    XYZ m_point;
    GUIDvalue m_id;
};

/// What a connection type says of one of its input points. The info at position i describes the point at position i.
class ConnectionInputPointInfo {
public:
    static const PersistentClass<ConnectionInputPointInfo> kClass;

    ConnectionInputPointInfo() = default;
    ConnectionInputPointInfo(AString pointSelectionText, int inputMemberIndex, AString restrictionType)
        : m_pointSelectionText(std::move(pointSelectionText)),
          m_restrictionType(std::move(restrictionType)),
          m_inputMemberIndex(inputMemberIndex) {}

    /// The prompt when the user picks the point.
    const AString& getPointSelectionText() const { return m_pointSelectionText; }
    void setPointSelectionText(AString text) { m_pointSelectionText = std::move(text); }
    /// Where the point may lie, in the words of the connection-types provider; stored and handed on unread.
    const AString& getRestrictionType() const { return m_restrictionType; }
    void setRestrictionType(AString type) { m_restrictionType = std::move(type); }
    /// The position, among the connection's members, of the member on which the point lies.
    int getInputMemberIndex() const { return m_inputMemberIndex; }
    void setInputMemberIndex(int index) { m_inputMemberIndex = index; }

    bool operator==(const ConnectionInputPointInfo&) const = default;

private:
    AString m_pointSelectionText;
    AString m_restrictionType;
    int m_inputMemberIndex = 0;
};

}  // namespace trabeon
