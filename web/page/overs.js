// The session's overs beside the dome: the list of speakers that went over (from /overs.json,
// fetched again whenever the meter's messages say the record changed), the chosen speaker's panel
// with its last over and its last minute as a plot (from /history.json), and the "Clear overs"
// controls, which ask the meter to clear the over rings (POST /overs/clear).
'use strict';

const overs = {
  record: -1,     // the record's change count last fetched for
  list: [],       // /overs.json's "overs"
  unit: 'dB',     // and its "unit"
  speaker: null,  // the chosen speaker ({channel, label, ...}) or null
  historyTimer: 0,
};

const overList = document.getElementById('over-list');
const noOvers = document.getElementById('no-overs');
const panel = document.getElementById('panel');
const lastOver = document.getElementById('last-over');
const plot = document.getElementById('plot');

// "10:55:02" of a local ISO 8601 time as the meter writes it.
function clockTime(iso) {
  return iso.slice(11, 19);
}

function signedTenths(db) {
  return (db >= 0 ? '+' : '') + db.toFixed(1);
}

function showList() {
  overList.replaceChildren(
    ...overs.list.map((over) => {
      const item = document.createElement('li');
      item.className = over.latched ? 'latched' : '';
      item.dataset.channel = over.channel;
      const cells = [
        ['speaker', over.label],
        ['count', over.count + '×'],
        ['highest', signedTenths(over.highest) + ' ' + overs.unit],
        ['time', clockTime(over.last)],
      ];
      for (const [name, text] of cells) {
        const cell = document.createElement('span');
        cell.className = name;
        cell.textContent = text;
        item.append(cell);
      }
      return item;
    }),
  );
  noOvers.hidden = overs.list.length > 0;
  showLastOver();
}

function showLastOver() {
  if (overs.speaker === null) {
    return;
  }
  const over = overs.list.find((o) => o.channel === overs.speaker.channel);
  lastOver.textContent = over
    ? 'Last over ' + clockTime(over.last) + ', ' + over.count + ' in all, highest ' + signedTenths(over.highest) + ' ' + overs.unit
    : 'No over yet';
}

async function fetchOvers() {
  const answer = await fetch('/overs.json', { cache: 'no-store' });
  const record = await answer.json();
  overs.list = record.overs;
  overs.unit = record.unit;
  showList();
}

// The history from -70 dB (the floor) to +10 dB, left the oldest, right now; the 0 dB line across.
function drawPlot(levels) {
  const density = window.devicePixelRatio || 1;
  const box = plot.getBoundingClientRect();
  plot.width = Math.max(1, Math.round(box.width * density));
  plot.height = Math.max(1, Math.round(box.height * density));
  const context = plot.getContext('2d');
  const y = (db) => plot.height * (1 - (Math.min(10, Math.max(-70, db)) + 70) / 80);
  context.fillStyle = '#05080d';
  context.fillRect(0, 0, plot.width, plot.height);
  context.strokeStyle = '#ff5a44';
  context.lineWidth = density;
  context.beginPath();
  context.moveTo(0, y(0));
  context.lineTo(plot.width, y(0));
  context.stroke();
  context.strokeStyle = '#7fd3ff';
  context.lineWidth = 1.5 * density;
  context.beginPath();
  let drawing = false;
  levels.forEach((level, i) => {
    const x = (plot.width * (i + 0.5)) / levels.length;
    if (level === null) {
      drawing = false;
    } else if (drawing) {
      context.lineTo(x, y(level));
    } else {
      context.moveTo(x, y(level));
      drawing = true;
    }
  });
  context.stroke();
}

async function fetchHistory() {
  if (overs.speaker === null) {
    return;
  }
  const channel = overs.speaker.channel;
  const answer = await fetch('/history.json?channel=' + channel, { cache: 'no-store' });
  const history = await answer.json();
  if (overs.speaker !== null && overs.speaker.channel === channel) {
    drawPlot(history.levels);
  }
}

// The plot follows the level four times a second: smooth enough for a glance, and light on a
// meter that many phones may watch.
const kHistoryRefreshMs = 250;

function choose(speaker) {
  overs.speaker = speaker;
  window.clearInterval(overs.historyTimer);
  panel.hidden = speaker === null;
  if (speaker !== null) {
    document.getElementById('clear-one').textContent = 'Clear overs of ' + speaker.label;
    showLastOver();
    fetchHistory();
    overs.historyTimer = window.setInterval(fetchHistory, kHistoryRefreshMs);
  }
}

// The meter takes a clear from this page alone: its own origin, which the browser sends, and a
// JSON body, which no form from elsewhere can send.
async function clearOvers(channel) {
  await fetch('/overs/clear', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: channel === undefined ? '' : JSON.stringify({ channel }),
  });
}

document.addEventListener('dome:levels', (event) => {
  if (event.detail.record !== overs.record) {
    overs.record = event.detail.record;
    fetchOvers();
  }
});
document.addEventListener('dome:select', (event) => choose(event.detail));
document.getElementById('clear-all').addEventListener('click', () => clearOvers());
document.getElementById('clear-one').addEventListener('click', () => {
  if (overs.speaker !== null) {
    clearOvers(overs.speaker.channel);
  }
});
