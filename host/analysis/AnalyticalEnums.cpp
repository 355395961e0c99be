/*
 * Translates between the two enumerations of how a member is analysed, one kept by its model and
 * one used for the parameter, and describes the stored fields of a projection. Both conversions
 * search one table of pairs, so they cannot drift apart.
 */
#include "analysis/AnalyticalEnums.h"

#include <utility>

#include "foundation/PersistentClass.h"

namespace brelm {
namespace {

const PersistentClass<AnalyticalProjection> kAnalyticalProjectionClass{
    "AnalyticalProjection",
    {field("m_datumId", &AnalyticalProjection::datumId), field("m_type", &AnalyticalProjection::type)}};

// Each value stands at most once on either side, so a search finds the same row from both
// directions.
constexpr std::pair<AnalyzeAs, AnalyzesAsType> kAnalyzeAsPairs[] = {
    {AnalyzeAs::Hanger, AnalyzesAsType::Hanger},
    {AnalyzeAs::Gravity, AnalyzesAsType::Gravity},
    {AnalyzeAs::Lateral, AnalyzesAsType::Lateral},
    {AnalyzeAs::SlabOneWay, AnalyzesAsType::OneWaySlab},
    {AnalyzeAs::Mat, AnalyzesAsType::Mat},
    {AnalyzeAs::SlabOnGrade, AnalyzesAsType::SlabOnGrade},
    {AnalyzeAs::NotForAnalysis, AnalyzesAsType::NotForAnalysis},
    {AnalyzeAs::SlabTwoWay, AnalyzesAsType::TwoWaySlab},
    {AnalyzeAs::GravityLateral, AnalyzesAsType::GravityAndLateral},
};

}  // namespace

AnalyzesAsType convertAnalyzeAs(AnalyzeAs value) {
    for (const auto& [ofModel, ofParameter] : kAnalyzeAsPairs) {
        if (ofModel == value) {
            return ofParameter;
        }
    }
    // `NotApplicable` has no row and ends here, so a round trip turns it into `NotForAnalysis`.
    return AnalyzesAsType::NotForAnalysis;
}

AnalyzeAs convertAnalyzeAs(AnalyzesAsType value) {
    for (const auto& [ofModel, ofParameter] : kAnalyzeAsPairs) {
        if (ofParameter == value) {
            return ofModel;
        }
    }
    // `AnalyticalModel::isAnalyzeAsValid` accepts this answer for no category.
    return AnalyzeAs::NotApplicable;
}

}  // namespace brelm
