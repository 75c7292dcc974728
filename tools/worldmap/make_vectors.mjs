// Writes the world's land, coastlines and country borders as the compact line file the locator map's
// azimuthal map is drawn from (data/worldlines.bin by default, or the file named by the first argument).
//
// Natural Earth 1:110m (world-atlas/countries-110m.json): on the azimuthal map the whole earth fills a
// disc of about 560 pixels, some 70 km a pixel, finer than any 1:110m corner.
//
// The file, all numbers little-endian:
//   "KWL1"                         magic and version
//   uint32 sets                    3: land, coastlines, borders, in that order
//   per set: uint8 kind (1 land, 2 coastlines, 3 borders), uint32 lines,
//            per line: uint32 points, then per point int16 longitude * 100, int16 latitude * 100
//            (degrees, east and north positive).
// Land is a set of closed rings cut at the 180° meridian by d3-geo (Antarctica closed along 90° S), to be
// filled with the odd-even rule on a plate carrée; coastlines and borders are open lines on the sphere,
// not cut, to be projected point by point.

import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { geoEquirectangular, geoPath } from "d3-geo";
import { feature, mesh } from "topojson-client";

const require = createRequire(import.meta.url);
const world = require("world-atlas/countries-110m.json");
const out = process.argv[2] ?? new URL("../../data/worldlines.bin", import.meta.url).pathname;

// Plate carrée in degrees: x = longitude, y = -latitude; no resampling, the rings keep their points.
const degrees = geoEquirectangular()
    .scale(180 / Math.PI)
    .translate([0, 0])
    .precision(0);

// Collects the rings d3 draws for the land, already cut at the 180° meridian.
function landRings() {
    const rings = [];
    let ring = null;
    const context = {
        moveTo(x, y) {
            ring = [[x, -y]];
            rings.push(ring);
        },
        lineTo(x, y) {
            ring.push([x, -y]);
        },
        closePath() {
            ring.push(ring[0]);
        },
        arc() {
            throw new Error("no points are drawn");
        },
    };
    geoPath(degrees, context)(feature(world, world.objects.land));
    return rings;
}

const lines = (multiLine) => multiLine.coordinates;
const sets = [
    [1, landRings()],
    [2, lines(mesh(world, world.objects.land))],
    [3, lines(mesh(world, world.objects.countries, (a, b) => a !== b))],
];

const bytes = [];
const u8 = (v) => bytes.push(v & 0xff);
const u32 = (v) => [0, 8, 16, 24].forEach((s) => u8(v >>> s));
const i16 = (v) => {
    const n = Math.round(v * 100);
    if (n < -32768 || n > 32767) throw new Error(`value ${v} out of range`);
    u8(n & 0xff);
    u8((n >> 8) & 0xff);
};

for (const c of "KWL1") u8(c.charCodeAt(0));
u32(sets.length);
let points = 0;
for (const [kind, set] of sets) {
    u8(kind);
    u32(set.length);
    for (const line of set) {
        u32(line.length);
        for (const [lon, lat] of line) {
            if (!(lon >= -180 && lon <= 180 && lat >= -90 && lat <= 90)) throw new Error(`point ${lon},${lat}`);
            i16(lon);
            i16(lat);
        }
        points += line.length;
    }
}
writeFileSync(out, Buffer.from(bytes));
console.log(`wrote ${out}: ${sets.map(([k, s]) => `${s.length} lines of kind ${k}`).join(", ")}, ${points} points`);
