/*
 * Tells the asset table how to decode atlases and tile maps, and the component registry which
 * named properties each render component has. RegisterRenderComponents is the entry point and
 * registers the asset types first. Each step checks for an existing entry, so repeated calls add
 * nothing twice. Properties go through getters and setters, except for the particle system's
 * public members, which are bound directly.
 */
#include "vexora/render/RenderComponents.h"

#include <charconv>
#include <stdexcept>
#include <typeindex>

#include "vexora/assets/AssetTypeTable.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Grid.h"
#include "vexora/render/MeshRenderer.h"
#include "vexora/render/ParticleSystem.h"
#include "vexora/render/SpriteAtlas.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/render/TileMapData.h"
#include "vexora/render/Tilemap.h"

namespace vexora {

namespace {

template <class T>
bool Missing() {
  // Looks up by C++ type, not by registered name, so a type registered earlier under another name
  // also counts as present.
  return ComponentRegistry::Find(std::type_index(typeid(T))) == nullptr;
}

// Shared by the four drawable components below. T needs getters and setters for the sorting layer
// name and order; the builder is taken by reference so the properties join those already added.
template <class T>
void SortingFields(ComponentTypeBuilder<T>& b) {
  b.Property(
       "sortingLayerName", [](const T& r) { return r.sortingLayerName(); },
       [](T& r, std::string v) { r.SetSortingLayerName(std::move(v)); })
      .Property(
          "sortingOrder", [](const T& r) { return r.sortingOrder(); }, [](T& r, int v) { r.SetSortingOrder(v); });
}

// A tile as "x,y:sprite/path".
std::string TileText(const Vector3Int& cell, const std::string& path) {
  // Cell (3, -2) with path "a/b" becomes "3,-2:a/b". The z coordinate is not written, and ReadTile
  // sets it to 0.
  return std::to_string(cell.x) + "," + std::to_string(cell.y) + ":" + path;
}

// Reverses TileText. The first comma and first colon are the separators, so a path may itself
// contain either character, but a colon before the comma is refused.
void ReadTile(Tilemap& map, const std::string& text) {
  const auto comma = text.find(',');
  const auto colon = text.find(':');
  int x = 0, y = 0;
  // Comparing the end pointer with the separator makes sure that parsing stopped exactly there:
  // "3x,1:a" stops at the x and throws. The last test refuses an empty path.
  if (comma == std::string::npos || colon == std::string::npos || colon < comma ||
      std::from_chars(text.data(), text.data() + comma, x).ptr != text.data() + comma ||
      std::from_chars(text.data() + comma + 1, text.data() + colon, y).ptr != text.data() + colon ||
      colon + 1 == text.size())
    throw std::invalid_argument("a tile is \"x,y:sprite path\", not \"" + text + "\"");
  map.SetTile(Vector3Int(x, y, 0), text.substr(colon + 1));
}

}  // namespace

void RegisterRenderAssetTypes() {
  // The check lets this be called on its own as well as through RegisterRenderComponents, in
  // either order.
  if (!AssetTypeTable::IsRegistered(SpriteAtlas::kAssetTypeName))
    AssetTypeTable::Register(std::string(SpriteAtlas::kAssetTypeName), SpriteAtlas::Decode);
  if (!AssetTypeTable::IsRegistered(TileMapData::kAssetTypeName))
    AssetTypeTable::Register(std::string(TileMapData::kAssetTypeName), [](const AssetSource& s) {
      std::string error;
      // The bytes are viewed as text without a copy, so the view is good only while the source's
      // data lives.
      auto map = TileMapData::Parse(
          std::string_view(reinterpret_cast<const char*>(s.data.data()), s.data.size()), std::string(s.name), &error);
      // Parse reports failure by a null result and a message; the decoder passes that message on
      // as an exception.
      if (!map) throw std::runtime_error(error);
      DecodedAsset out;
      out.asset = std::move(map);
      return out;
    });
}

void RegisterRenderComponents() {
  RegisterRenderAssetTypes();
  // Each property pairs a getter with a setter, so a value written through the registry takes the
  // same path as one set from code. The same holds for the components below.
  if (Missing<Camera>()) {
    ComponentRegistry::Register<Camera>("Camera")
        .Property(
            "orthographic", [](const Camera& c) { return c.orthographic(); },
            [](Camera& c, bool v) { c.SetOrthographic(v); })
        .Property(
            "orthographicSize", [](const Camera& c) { return c.orthographicSize(); },
            [](Camera& c, float v) { c.SetOrthographicSize(v); })
        .Property(
            "fieldOfView", [](const Camera& c) { return c.fieldOfView(); },
            [](Camera& c, float v) { c.SetFieldOfView(v); })
        .Property(
            "nearClipPlane", [](const Camera& c) { return c.nearClipPlane(); },
            [](Camera& c, float v) { c.SetNearClipPlane(v); })
        .Property(
            "farClipPlane", [](const Camera& c) { return c.farClipPlane(); },
            [](Camera& c, float v) { c.SetFarClipPlane(v); })
        .Property(
            "depth", [](const Camera& c) { return c.depth(); }, [](Camera& c, float v) { c.SetDepth(v); })
        .Property(
            "backgroundColor", [](const Camera& c) { return c.backgroundColor(); },
            [](Camera& c, Color v) { c.SetBackgroundColor(v); })
        .Property(
            "clearFlags", [](const Camera& c) { return c.clearFlags(); },
            [](Camera& c, CameraClearFlags v) { c.SetClearFlags(v); })
        .Property(
            "cullingMask", [](const Camera& c) { return c.cullingMask(); },
            [](Camera& c, int v) { c.SetCullingMask(v); })
        .Property(
            "rect", [](const Camera& c) { return c.rect(); }, [](Camera& c, Rect v) { c.SetRect(v); });
  }
  if (Missing<SpriteRenderer>()) {
    // The builder is kept in a variable so that SortingFields can add to it after the chain.
    auto b = ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    // The sprite is exposed as its path, so reading the property gives text and writing it goes
    // through SetSpritePath.
    b.Property(
         "sprite", [](const SpriteRenderer& r) { return r.spritePath(); },
         [](SpriteRenderer& r, std::string v) { r.SetSpritePath(std::move(v)); })
        .Property(
            "color", [](const SpriteRenderer& r) { return r.color(); },
            [](SpriteRenderer& r, Color v) { r.SetColor(v); })
        .Property(
            "flipX", [](const SpriteRenderer& r) { return r.flipX(); }, [](SpriteRenderer& r, bool v) { r.SetFlipX(v); })
        .Property(
            "flipY", [](const SpriteRenderer& r) { return r.flipY(); }, [](SpriteRenderer& r, bool v) { r.SetFlipY(v); })
        .Property(
            "drawMode", [](const SpriteRenderer& r) { return r.drawMode(); },
            [](SpriteRenderer& r, SpriteDrawMode v) { r.SetDrawMode(v); })
        .Property(
            "size", [](const SpriteRenderer& r) { return r.size(); },
            [](SpriteRenderer& r, Vector2 v) { r.SetSize(v); });
    SortingFields(b);
  }
  if (Missing<MeshRenderer>()) {
    auto b = ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    // Of the primitive values, Box draws six faces and any other is drawn as a quad.
    b.Property(
         "primitive", [](const MeshRenderer& r) { return r.primitive(); },
         [](MeshRenderer& r, PrimitiveType v) { r.SetPrimitive(v); })
        .Property(
            "color", [](const MeshRenderer& r) { return r.color(); }, [](MeshRenderer& r, Color v) { r.SetColor(v); });
    SortingFields(b);
  }
  if (Missing<Grid>()) {
    // Size and gap are added to give the pitch. If they sum to zero or less on an axis, Grid
    // places every point in cell 0 of that axis.
    ComponentRegistry::Register<Grid>("Grid")
        .Property(
            "cellSize", [](const Grid& g) { return g.cellSize(); }, [](Grid& g, Vector3 v) { g.SetCellSize(v); })
        .Property(
            "cellGap", [](const Grid& g) { return g.cellGap(); }, [](Grid& g, Vector3 v) { g.SetCellGap(v); });
  }
  if (Missing<Tilemap>()) {
    auto b = ComponentRegistry::Register<Tilemap>("Tilemap");
    // A tilemap can be described in two ways: by the path of a map, or by single tiles written as
    // text.
    b.Property(
         "map", [](const Tilemap& t) { return t.mapPath(); },
         [](Tilemap& t, std::string v) { t.SetMapPath(std::move(v)); })
        .Property(
            "tiles",
            [](const Tilemap& t) {
              std::vector<std::string> out;
              t.ForEachTile([&](const Vector3Int& cell, const std::string& path) {
                // Cells without a path are left out, since ReadTile would refuse their text when
                // it is read back.
                if (!path.empty()) out.push_back(TileText(cell, path));
              });
              return out;
            },
            [](Tilemap& t, std::vector<std::string> v) {
              // Tiles are set one at a time on top of what the map holds; nothing is cleared
              // first. A malformed entry throws and leaves the ones before it in place.
              for (const std::string& tile : v) ReadTile(t, tile);
            })
        .Property(
            "color", [](const Tilemap& t) { return t.color(); }, [](Tilemap& t, Color v) { t.SetColor(v); });
    SortingFields(b);
  }
  if (Missing<ParticleSystem>()) {
    auto b = ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    // Plain members are enough here because ParticleSystem reads them when it plays, simulates or
    // draws. It treats a negative emission rate, lifetime or particle limit as zero, so no setter
    // has to clamp them. The sprite needs a property because setting its path also loads it.
    b.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Property(
            "sprite", [](const ParticleSystem& p) { return p.spritePath(); },
            [](ParticleSystem& p, std::string v) { p.SetSpritePath(std::move(v)); });
    SortingFields(b);
  }
}

}  // namespace vexora
