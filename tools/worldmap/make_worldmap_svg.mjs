// Writes the locator map's world map as SVG to standard output (or to the
// file named by the first argument). make_worldmap.sh renders it to
// data/worldmap.png.
//
// The picture is a plate carree of 794 x 407 pixels: the left and right edges
// are 180 W and 180 E, the top and bottom edges 90 N and 90 S, so picture
// coordinate x belongs to longitude -180 + x * 360 / 794 and y to latitude
// 90 - y * 180 / 407 (east and north positive). Because 794 / 407 is not
// exactly 2, a degree of longitude is not as many pixels as a degree of
// latitude; the raw projection below scales the two axes separately.

import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { geoPath, geoProjection } from "d3-geo";
import { feature, mesh } from "topojson-client";

const require = createRequire(import.meta.url);
const world = require("world-atlas/countries-50m.json");

const WIDTH = 794;
const HEIGHT = 407;

// Colours; tests/tools/tst_worldmap.cpp checks land and sea against these.
const SEA = "#a9cbe6";
const LAND = "#ece3c4";
const COAST = "#6f8fa8";
const BORDER = "#a08c6c";
const GRID = "#33507a";
const LABEL = "#1d3557";

// Raw projection in radians: x = lambda, y = phi stretched so that with
// scale WIDTH / (2 pi) the poles land on the top and bottom edges.
const kx = WIDTH / (2 * Math.PI);
const ky = HEIGHT / Math.PI;
function plateCarree(lambda, phi) {
    return [lambda, (phi * ky) / kx];
}
plateCarree.invert = (x, y) => [x, (y * kx) / ky];

const projection = geoProjection(plateCarree)
    .scale(kx)
    .translate([WIDTH / 2, HEIGHT / 2])
    .precision(0.1);

// Self-check of the georeferencing before anything is drawn.
for (const [lon, lat, x, y] of [
    [-180, 90, 0, 0],
    [180, -90, WIDTH, HEIGHT],
    [0, 0, WIDTH / 2, HEIGHT / 2],
    [-0.1, 51.5, (179.9 * WIDTH) / 360, ((90 - 51.5) * HEIGHT) / 180],
]) {
    const [px, py] = projection([lon, lat]);
    if (Math.abs(px - x) > 1e-9 || Math.abs(py - y) > 1e-9) {
        throw new Error(`projection puts ${lon},${lat} at ${px},${py}, not ${x},${y}`);
    }
}

const path = geoPath(projection).digits(2);
const land = feature(world, world.objects.land);
const coast = mesh(world, world.objects.land);
const borders = mesh(world, world.objects.countries, (a, b) => a !== b);

// Maidenhead fields: 18 x 18, A..R, 20 deg of longitude eastward from 180 W
// and 10 deg of latitude northward from 90 S. A grid line is one whole pixel
// wide, on the pixel column (row) that contains the field boundary, so it is
// crisp and the pixel under it is the pixel of that longitude (latitude).
const colOf = (lon) => Math.min(WIDTH - 1, Math.floor(((lon + 180) * WIDTH) / 360));
const rowOf = (lat) => Math.min(HEIGHT - 1, Math.floor(((90 - lat) * HEIGHT) / 180));

const grid = [];
for (let i = 1; i < 18; i++) {
    grid.push(`<rect x="${colOf(-180 + 20 * i)}" y="0" width="1" height="${HEIGHT}"/>`);
    grid.push(`<rect x="0" y="${rowOf(-90 + 10 * i)}" width="${WIDTH}" height="1"/>`);
}

// Field name in the upper left corner of each field.
const labels = [];
for (let f = 0; f < 18; f++) {
    for (let g = 0; g < 18; g++) {
        const name = String.fromCharCode(65 + f) + String.fromCharCode(65 + g);
        const x = colOf(-180 + 20 * f) + 3;
        const y = rowOf(-90 + 10 * (g + 1)) + 9;
        labels.push(`<text x="${x}" y="${y}">${name}</text>`);
    }
}

const svg = `<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="${WIDTH}" height="${HEIGHT}" viewBox="0 0 ${WIDTH} ${HEIGHT}">
<rect x="0" y="0" width="${WIDTH}" height="${HEIGHT}" fill="${SEA}"/>
<path d="${path(land)}" fill="${LAND}" stroke="none"/>
<path d="${path(borders)}" fill="none" stroke="${BORDER}" stroke-width="0.5" stroke-linejoin="round"/>
<path d="${path(coast)}" fill="none" stroke="${COAST}" stroke-width="0.6" stroke-linejoin="round"/>
<g fill="${GRID}" fill-opacity="0.45" shape-rendering="crispEdges">
${grid.join("\n")}
</g>
<g fill="${LABEL}" fill-opacity="0.8" font-family="DejaVu Sans" font-size="8" font-weight="bold">
${labels.join("\n")}
</g>
</svg>
`;

if (process.argv[2]) {
    writeFileSync(process.argv[2], svg);
} else {
    process.stdout.write(svg);
}
