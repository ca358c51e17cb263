import createDrill from './drill.mjs';

const drill = await createDrill();
document.getElementById('count').textContent = String(drill.exerciseCount());
