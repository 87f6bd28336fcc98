// The dome's levels as the meter's window shows them, drawn on a canvas as large as the screen
// allows beside the over list, from the levels the meter sends over a WebSocket; a tap or hover on
// a speaker tells its figures. Each message and each choice of speaker is announced on the document
// ('dome:levels', 'dome:select') for the over list and panel.
'use strict';

const canvas = document.getElementById('dome');
const context = canvas.getContext('2d');
const readout = document.getElementById('readout');
const statusLine = document.getElementById('status');

const view = {
  layout: null,      // from /layout.json
  pictures: null,    // background, bands[1..7], rings[2..7], over, labels
  levels: null,      // the meter's state, from its messages
  scale: 1,          // CSS pixels per picture pixel
  selected: -1,      // the index in layout.speakers of the speaker whose readout is shown
  pinned: false,     // chosen by a tap or click: a mouse passing over others leaves it chosen
  drawPending: false,
};

function loadPicture(path) {
  return new Promise((resolve, reject) => {
    const picture = new Image();
    picture.onload = () => resolve(picture);
    picture.onerror = () => reject(new Error('cannot load ' + path));
    picture.src = path;
  });
}

async function loadPictures() {
  const bands = [];
  const rings = [];
  for (let band = 1; band <= 7; ++band) {
    bands[band] = loadPicture('/band' + band + '.png');
    if (band >= 2) {
      rings[band] = loadPicture('/hold' + band + '.png');
    }
  }
  return {
    background: await loadPicture('/background.png'),
    bands: await Promise.all(bands),
    rings: await Promise.all(rings),
    over: await loadPicture('/over.png'),
    labels: await loadPicture('/labels.png'),
  };
}

// Beside a plan that fills a landscape screen's height, at least this much width is left for the
// over list.
const kSideWidth = 240;

// The picture keeps its proportions and fills the screen's width (portrait) or height (landscape),
// the list taking the rest; drawn at the screen's own pixel density so that marks and numbers stay
// sharp on phones.
function fitToScreen() {
  const { width, height } = view.layout;
  const portrait = window.innerHeight > window.innerWidth;
  const across = portrait ? window.innerWidth : Math.max(window.innerWidth - kSideWidth, window.innerWidth / 2);
  view.scale = Math.min(across / width, window.innerHeight / height);
  const density = window.devicePixelRatio || 1;
  canvas.style.width = width * view.scale + 'px';
  canvas.style.height = height * view.scale + 'px';
  canvas.width = Math.round(width * view.scale * density);
  canvas.height = Math.round(height * view.scale * density);
  requestDraw();
}

// The meter's channels: its per-channel arrays have one value for each.
const kChannels = 64;

function requestDraw() {
  if (!view.drawPending) {
    view.drawPending = true;
    window.requestAnimationFrame(draw);
  }
}

// A picture of 2d by 2d pixels centred on the speaker, as the window places them.
function drawCentred(picture, speaker) {
  context.drawImage(picture, speaker.x - picture.naturalWidth / 2, speaker.y - picture.naturalHeight / 2);
}

function draw() {
  view.drawPending = false;
  const { layout, pictures, levels } = view;
  const pixels = canvas.width / layout.width;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.setTransform(pixels, 0, 0, pixels, 0, 0);
  context.drawImage(pictures.background, 0, 0, layout.width, layout.height);
  const running = levels !== null && levels.running;
  layout.speakers.forEach((speaker) => {
    if (!running) {
      return;
    }
    const n = speaker.channel;
    const ring = levels.held[n];
    if (ring >= 2) {
      drawCentred(pictures.rings[ring], speaker);
    }
    const band = levels.bands[n];
    if (band >= 1) {
      drawCentred(pictures.bands[band], speaker);
    }
  });
  if (running) {
    layout.speakers.forEach((speaker) => {
      if (levels.overs[speaker.channel] > 0) {
        drawCentred(pictures.over, speaker);
      }
    });
  }
  // The plan's own numbers once more over the marks, exactly over those of the background, so
  // that each reads over any level and is drawn in one place only.
  context.drawImage(pictures.labels, 0, 0, layout.width, layout.height);
  if (view.selected >= 0) {
    const speaker = layout.speakers[view.selected];
    context.beginPath();
    context.arc(speaker.x, speaker.y, 14, 0, 2 * Math.PI);
    context.lineWidth = 1.5;
    context.strokeStyle = '#ffffff';
    context.stroke();
  }
}

function decibels(value, unit = 'dB') {
  return value === null || value === undefined ? '–' : value.toFixed(1) + ' ' + unit;
}

function showReadout() {
  if (view.selected < 0) {
    readout.hidden = true;
    return;
  }
  const speaker = view.layout.speakers[view.selected];
  const n = speaker.channel;
  let text = 'Speaker ' + speaker.label;
  if (view.levels !== null && view.levels.running) {
    text += ': ' + decibels(view.levels.levels[n]) + ' now, highest ' +
      decibels(view.levels.highest[n], view.levels.highest_unit);
    if (view.levels.overs[n] > 0) {
      text += ', ' + view.levels.overs[n] + ' over' + (view.levels.overs[n] === 1 ? '' : 's');
    }
  }
  readout.textContent = text;
  readout.hidden = false;
}

// The speaker nearest to a point on the canvas, within a finger's width, or -1.
function speakerAt(event) {
  const box = canvas.getBoundingClientRect();
  const x = (event.clientX - box.left) / view.scale;
  const y = (event.clientY - box.top) / view.scale;
  const reach = Math.max(16, 22 / view.scale);
  let nearest = -1;
  let nearestDistance = reach;
  view.layout.speakers.forEach((speaker, n) => {
    const distance = Math.hypot(speaker.x - x, speaker.y - y);
    if (distance <= nearestDistance) {
      nearest = n;
      nearestDistance = distance;
    }
  });
  return nearest;
}

function select(n) {
  if (n !== view.selected) {
    view.selected = n;
    showReadout();
    requestDraw();
    document.dispatchEvent(new CustomEvent('dome:select', { detail: n < 0 ? null : view.layout.speakers[n] }));
  }
}

function showStatus(text) {
  statusLine.textContent = text;
  statusLine.hidden = text === '';
}

// The meter sends its whole state first and at times, and in between only what changed: "delta"
// lists the channels, each per-channel array holds their new values in that order, and any other
// member replaces the one held.
function applyMessage(state, message) {
  if (!('delta' in message) || state === null) {
    return message;
  }
  const channels = message.delta;
  for (const [key, value] of Object.entries(message)) {
    if (key === 'delta') {
      continue;
    }
    const held = state[key];
    if (Array.isArray(held) && held.length === kChannels && Array.isArray(value) && value.length === channels.length) {
      channels.forEach((channel, n) => {
        held[channel] = value[n];
      });
    } else {
      state[key] = value;
    }
  }
  return state;
}

function listen() {
  const socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/levels');
  socket.onmessage = (message) => {
    view.levels = applyMessage(view.levels, JSON.parse(message.data));
    document.dispatchEvent(new CustomEvent('dome:levels', { detail: view.levels }));
    document.title = 'domeGauge64 (' + view.levels.client + ')';
    showStatus(view.levels.running ? '' : 'The meter runs without audio: no JACK server');
    showReadout();
    requestDraw();
  };
  socket.onclose = () => {
    showStatus('No connection to the meter; trying again');
    window.setTimeout(listen, 1000);
  };
}

async function start() {
  const answer = await fetch('/layout.json');
  view.layout = await answer.json();
  view.pictures = await loadPictures();
  window.addEventListener('resize', fitToScreen);
  canvas.addEventListener('pointerdown', (event) => {
    const n = speakerAt(event);
    view.pinned = n >= 0;
    select(n);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse' && !view.pinned) {
      select(speakerAt(event));
    }
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse' && !view.pinned) {
      select(-1);
    }
  });
  fitToScreen();
  listen();
}

start().catch((error) => showStatus('The page could not start: ' + error.message));
