// The dome's levels as the meter's window shows them, drawn on a canvas that fills the screen,
// from the levels the meter sends over a WebSocket; a tap or hover on a speaker tells its figures.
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

// The picture keeps its proportions and fills as much of the screen as it can, drawn at the
// screen's own pixel density so that marks and numbers stay sharp on phones.
function fitToScreen() {
  const { width, height } = view.layout;
  view.scale = Math.min(window.innerWidth / width, window.innerHeight / height);
  const density = window.devicePixelRatio || 1;
  canvas.style.width = width * view.scale + 'px';
  canvas.style.height = height * view.scale + 'px';
  canvas.width = Math.round(width * view.scale * density);
  canvas.height = Math.round(height * view.scale * density);
  requestDraw();
}

// The meter's channels: its per-channel arrays have one value for each.
const kChannels = 64;

// The scale from which the window's picture of the numbers is large enough to read.
const kLabelsReadFrom = 0.9;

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
  // The window's own numbers over the marks while they read; on a small screen, larger ones.
  if (view.scale >= kLabelsReadFrom) {
    context.drawImage(pictures.labels, 0, 0, layout.width, layout.height);
  } else {
    drawNumbers();
  }
  if (view.selected >= 0) {
    const speaker = layout.speakers[view.selected];
    context.beginPath();
    context.arc(speaker.x, speaker.y, 14, 0, 2 * Math.PI);
    context.lineWidth = 1.5;
    context.strokeStyle = '#ffffff';
    context.stroke();
  }
}

// Above the marks, 12 screen pixels high, dark-edged so that they read on any colour.
function drawNumbers() {
  const size = 12 / view.scale;
  context.font = 'bold ' + size + 'px "DejaVu Sans", sans-serif';
  context.textAlign = 'center';
  context.textBaseline = 'bottom';
  context.lineJoin = 'round';
  context.lineWidth = size / 4;
  context.strokeStyle = 'rgba(0, 0, 0, 0.85)';
  context.fillStyle = '#ffffff';
  for (const speaker of view.layout.speakers) {
    const y = Math.max(size, speaker.y - 6);
    context.strokeText(speaker.label, speaker.x, y);
    context.fillText(speaker.label, speaker.x, y);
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
  canvas.addEventListener('pointerdown', (event) => select(speakerAt(event)));
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') {
      select(speakerAt(event));
    }
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType === 'mouse') {
      select(-1);
    }
  });
  fitToScreen();
  listen();
}

start().catch((error) => showStatus('The page could not start: ' + error.message));
