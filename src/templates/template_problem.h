#pragma once

#include <QString>
#include <vector>

namespace velmora {

// One thing a template movie does against the template contract (docs/template-movies.md).
struct TemplateProblem {
    enum class Weight {
        Refusal, // the movie cannot serve as a template
        Warning, // it can, but something of the design will not show as made
    };
    Weight weight = Weight::Refusal;
    QString subject; // what it concerns: `movie`, `layer "title"`, `asset "image_0" (images/img_0.png)`, ...
    QString text;    // what is wrong and what to do about it

    bool refuses() const { return weight == Weight::Refusal; }
};

using TemplateProblems = std::vector<TemplateProblem>;

} // namespace velmora
