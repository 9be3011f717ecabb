// Small skeleton texts shared by the kit's tests, and a loader that keeps
// the atlas, the data and a live skeleton together.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Animation/Kit/Kit.h"

// Page 64 x 32: "head" 16 x 8 at the origin; "rot" 8 x 4 stored turned on
// the page at (16, 0); "trim" packed 4 x 4 from an 8 x 8 image at offset
// (2, 1); "skin" the right half of the page.
inline const char* kKitAtlas =
    "\n"
    "page.png\n"
    "size: 64, 32\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "head\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 16, 8\n"
    "  orig: 16, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "rot\n"
    "  rotate: true\n"
    "  xy: 16, 0\n"
    "  size: 8, 4\n"
    "trim\n"
    "  xy: 24, 0\n"
    "  size: 4, 4\n"
    "  orig: 8, 8\n"
    "  offset: 2, 1\n"
    "skin\n"
    "  xy: 32, 0\n"
    "  size: 32, 32\n";

// root -> arm (10 right of the root, turned 90 degrees, 20 long). Slots:
// body (region "head"), hand on the arm (mesh, half-transparent orange),
// hit (a 20 x 20 box round the root). Animations: "turn" turns the arm by
// 90 degrees over 1 s with a "step" event at 0.5 s; "move" slides the arm
// and swaps the body's attachment (stepped); "spin" holds the arm flat;
// "short" turns the root from 170 to -170 degrees; "fade" colours the hand.
inline const char* kKitSkeleton = R"({
  "skeleton": {"hash": "x", "width": 20, "height": 20},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 20, "x": 10, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "head"},
    {"name": "hand", "bone": "arm", "color": "ff800080", "attachment": "mesh"},
    {"name": "hit", "bone": "root", "attachment": "box"}
  ],
  "skins": {
    "default": {
      "body": {
        "head": {"x": 0, "y": 0, "width": 16, "height": 8},
        "alt": {"path": "rot", "width": 8, "height": 4}
      },
      "hand": {
        "mesh": {"type": "mesh", "path": "skin", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                 "triangles": [0, 1, 2, 2, 3, 0],
                 "vertices": [0, 0, 4, 0, 4, 4, 0, 4]}
      },
      "hit": {
        "box": {"type": "boundingbox", "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}
      }
    },
    "red": {
      "body": {"head": {"path": "skin", "width": 32, "height": 32}}
    }
  },
  "events": {
    "step": {"int": 7, "float": 0.5, "string": "thud"},
    "quiet": {}
  },
  "animations": {
    "turn": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0.5, "name": "step"}]
    },
    "move": {
      "bones": {"arm": {
        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 2, "x": 8, "y": -4}],
        "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]
      }},
      "slots": {"body": {"attachment": [{"time": 1, "name": "alt"}, {"time": 1.5, "name": null}]}}
    },
    "spin": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": -90}, {"time": 1, "angle": -90}]}}
    },
    "short": {
      "bones": {"root": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}
    },
    "fade": {
      "slots": {"hand": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}}
    }
  }
})";

struct KitSkeleton {
    std::unique_ptr<SkAtlas> atlas;
    std::unique_ptr<SkSkeletonData> data;
    std::unique_ptr<SkSkeleton> skeleton;
    std::string error;

    explicit KitSkeleton(const std::string& json = kKitSkeleton, const std::string& atlasText = kKitAtlas)
    {
        atlas = SkAtlas_Create(atlasText.data(), int(atlasText.size()), "", nullptr, nullptr, &error);
        if (!atlas) return;
        SkSkeletonJson reader(*atlas);
        data = reader.ReadSkeletonData(json.data(), int(json.size()));
        error = reader.error;
        if (data) skeleton = std::make_unique<SkSkeleton>(*data);
    }
};
