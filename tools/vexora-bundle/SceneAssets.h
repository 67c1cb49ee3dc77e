#pragma once
// The content build's scene assets: sprite atlases packed from a folder of
// PNG files, and tile maps checked before they ship.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vexora::bundletool {

// Packs every PNG file of an atlas folder ("icons.atlas/") into one texture,
// rows of sprites from the bottom up, tallest first, `padding` pixels apart;
// each sprite is named after its file. An optional "atlas.json" in the
// folder gives {"pixelsPerUnit": n, "padding": n, "pivot": [x, y],
// "borders": {"file stem": [l, b, r, t]}}. Returns the SpriteAtlas asset
// bytes; throws std::runtime_error with a one-line reason.
std::vector<std::uint8_t> PackAtlas(const std::filesystem::path& folder, const std::string& where);

// Throws std::runtime_error with the reason when the tile map does not parse.
void CheckTileMap(std::span<const std::uint8_t> data, const std::string& where);

}  // namespace vexora::bundletool
