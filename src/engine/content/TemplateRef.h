#pragma once
// TemplateRef: a scene setting that names an object template by its resource
// path ("Enemy/Raptor", "Dinos/Rex"). The loader checks that the template
// exists when the file that names it is read.
#include <string>

namespace fc {

class Template;

struct TemplateRef {
  std::string path;

  bool IsSet() const { return !path.empty(); }
  // The template, or nullptr when it is missing or broken.
  const Template* Get() const;
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace fc
