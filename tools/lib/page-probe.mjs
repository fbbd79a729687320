// A script to put into the demo's page before its own (DevTools' addScriptToEvaluateOnNewDocument),
// for the browser tests and the web benchmark: it keeps every audio context the page opens in
// window.probeAudioContexts, and for every scene time the program hands a scene (the float uniform
// iTime, once a frame) an entry in window.probeSceneTimes: [iTime, the first audio context's
// currentTime then, performance.now() then, the context time being heard then (its output
// timestamp carried on to that moment, NaN before it has one)]. Node only: the script is a string.
export const pageProbe = `
    window.probeAudioContexts = [];
    window.AudioContext = class extends window.AudioContext {
        constructor(options) { super(options); probeAudioContexts.push(this); }
    };
    window.probeSceneTimes = [];
    (() => {
        const gl = WebGL2RenderingContext.prototype;
        const sceneTimes = new WeakSet();
        const getUniformLocation = gl.getUniformLocation;
        gl.getUniformLocation = function (program, name) {
            const location = getUniformLocation.call(this, program, name);
            if (location && name === 'iTime') sceneTimes.add(location);
            return location;
        };
        for (const method of ['uniform1f', 'uniform1fv']) {
            const set = gl[method];
            gl[method] = function (location, value, offset) {
                if (location && sceneTimes.has(location)) {
                    const context = probeAudioContexts[0];
                    const now = performance.now();
                    const heard = context?.getOutputTimestamp?.();
                    probeSceneTimes.push([method === 'uniform1f' ? value : value[offset ?? 0],
                        context ? context.currentTime : NaN, now,
                        heard && heard.performanceTime > 0 ? heard.contextTime + (now - heard.performanceTime) / 1000 : NaN]);
                }
                return set.apply(this, arguments);
            };
        }
    })();`;
