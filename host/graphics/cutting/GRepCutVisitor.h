// Cuts the graphics of an element for a view.
#pragma once

#include "graphics/GFilter.h"
#include "graphics/GRep.h"
#include "graphics/cutting/GenericCutterBase.h"

namespace brelm {

class GInstance;

/// Gets each solid that was cut and its new face, to give that a material, say.
using FaceFinisher = std::function<void(Geometry& piece, Face& cutFace)>;

class GRepCutVisitor {
public:
    /// A copy of what lies inside the cutter, with the same groups, tags and styles; null when that is nothing. Solids
    /// are closed and curves shortened, while text and symbols stay or go whole. Instances that the cutter does not
    /// touch go on sharing their symbol. Filters that do not pass are left out.
    static Owner<GRep> cutGRep(const GenericCutterBase& cutter, const GRep& gRep, const FaceFinisher& finisher = {},
                               const GFilterTestData& filter = {});

private:
    GRepCutVisitor(const FaceFinisher& finisher, const GFilterTestData& filter)
        : m_finisher(finisher), m_filter(filter) {}

    OwnerArr<GNode> cutNode(const GNode& node, const GenericCutterBase& cutter) const;
    Owner<GGroup> cutGroup(const GGroup& group, const GenericCutterBase& cutter) const;
    Owner<GNode> cutInstance(const GInstance& instance, const GenericCutterBase& cutter) const;
    Owner<GNode> cutSolid(const Geometry& solid, const GenericCutterBase& cutter) const;

    const FaceFinisher& m_finisher;
    GFilterTestData m_filter;
};

}  // namespace brelm
