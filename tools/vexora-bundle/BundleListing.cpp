/*
 * Opens a bundle file and writes a readable listing of it: a summary line, then each asset with
 * its type, details and sub-assets, and for a manifest the bundles it lists with their hashes and
 * dependencies. ListBundle builds the text, with Describe choosing the wording for each object. An
 * asset that fails to load is marked in its place and the listing goes on, so one bad entry does
 * not hide the rest.
 */
#include "BundleListing.h"

#include <cstdio>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/audio/AudioClip.h"
#include "vexora/core/Template.h"

namespace vexora::bundletool {
namespace {

// %g drops trailing zeros, so 100.0f prints as "100" and 0.5f as "0.5". It keeps six significant
// digits, which fits well within the buffer.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Tries the known types in turn and falls back to "Object" for the others, which also covers null,
// since a dynamic_cast of null gives null.
std::string Describe(const Object* o) {
  if (auto* t = dynamic_cast<const TextAsset*>(o)) return "TextAsset  " + std::to_string(t->dataSize()) + " bytes";
  if (auto* t = dynamic_cast<const Texture2D*>(o))
    return "Texture2D  " + std::to_string(t->width()) + "x" + std::to_string(t->height());
  if (auto* s = dynamic_cast<const Sprite*>(o)) {
    const Rect& r = s->rect();
    return "Sprite  rect " + Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height) +
           "  pivot " + Number(s->pivot().x) + "," + Number(s->pivot().y) + "  ppu " + Number(s->pixelsPerUnit());
  }
  if (auto* t = dynamic_cast<const Template*>(o)) return "Template  root \"" + t->rootName() + "\"";
  if (dynamic_cast<const AssetBundleManifest*>(o)) return "AssetBundleManifest";
  if (auto* c = dynamic_cast<const AudioClip*>(o))
    return "AudioClip  " + Number(c->length()) + " s  " + std::to_string(c->frequency()) + " Hz  " +
           std::to_string(c->channels()) + " ch";
  return "Object";
}

// Eight digits and the terminating zero fill the buffer exactly; leading zeros are kept, so 255
// becomes "000000ff".
std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

}  // namespace

bool ListBundle(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::string reason;
  auto bundle = AssetBundle::LoadFromFile(file, &reason);
  if (!bundle) {
    // When the bundle cannot be opened, only error is set and text is left as the caller passed
    // it.
    error = file.string() + ": " + reason;
    return false;
  }
  auto names = bundle->GetAllAssetNames();
  text = "bundle " + bundle->name() + "  crc " + Hex(bundle->crc()) + " (" + std::to_string(bundle->crc()) + ")  " +
         std::to_string(bundle->size()) + " bytes  " + std::to_string(names.size()) + " assets\n";
  bool ok = true;
  for (const std::string& name : names) {
    auto objects = bundle->LoadAssetWithSubAssets(name);
    if (objects.empty()) {
      // The reason went to the log (stderr).
      text += name + "  (cannot be loaded)\n";
      ok = false;
      // Skipping ahead matters: the code below reads objects[0], which an empty list does not
      // have.
      continue;
    }
    text += name + "  \"" + objects[0]->name() + "\"  " + Describe(objects[0]) + "\n";
    // Index 0 is the asset itself, printed above; the rest are its sub-assets, indented beneath
    // it.
    for (std::size_t i = 1; i < objects.size(); ++i)
      text += "    \"" + objects[i]->name() + "\"  " + Describe(objects[i]) + "\n";
    if (auto* m = dynamic_cast<const AssetBundleManifest*>(objects[0])) {
      for (const std::string& b : m->GetAllAssetBundles()) {
        text += "    bundle " + b + "  " + m->GetAssetBundleHash(b).ToString();
        auto deps = m->GetAllDependencies(b);
        if (!deps.empty()) {
          text += "  needs";
          for (const auto& d : deps) text += " " + d;
        }
        text += "\n";
      }
    }
  }
  // On this path both outputs are filled: text holds the full listing and error says it has gaps,
  // so a caller can show it despite the false result.
  if (!ok) error = file.string() + ": some assets cannot be loaded";
  return ok;
}

}  // namespace vexora::bundletool
